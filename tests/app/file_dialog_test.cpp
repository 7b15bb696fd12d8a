// The real file dialogs of the system: member data files are listed whatever the letter case
// of their extension, as on the system the files come from.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <algorithm>

#include "support/test_support.h"
#include "ui/dialogs/qt_ui.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// Names the open dialog lists in dir once its folder is read; then cancels it.
QStringList ListedNames(const std::string& dir) {
  QStringList names;
  test::OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(QString::fromStdString(dir));
    auto* model = dialog->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QModelIndex root = model->index(QString::fromStdString(dir));
    // The folder is read in the background; wait until the three files are in.
    for (int i = 0; i < 300 && model->rowCount(root) < 2; ++i) {
      QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int r = 0; r < model->rowCount(root); ++r) names << model->index(r, 0, root).data().toString();
    dialog->reject();
  });
  QtUi ui;
  EXPECT_FALSE(ui.ChooseOpenFile(FileDialogOptions{}).has_value());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileDialog, ListsDataFilesWhateverTheCaseOfTheExtension) {
  test::TempDir dir;
  for (const char* name : {"a.kvra", "b.KVRA", "c.Kvra", "d.txt"}) {
    test::WriteBytes(dir.file(name), std::vector<char>(4, 0));
  }
  EXPECT_EQ(ListedNames(dir.path().string()).join(' ').toStdString(), "a.kvra b.KVRA c.Kvra");
}

}  // namespace
}  // namespace korvane
