// The real file dialogs of the system: member data files are listed whatever the letter case
// of their extension, as on the system the files come from.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QCompleter>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <optional>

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

// Types the beginning of a name into the open dialog over dir, takes the completion the list
// offers with Down and Return, then presses Return once more: the file is chosen. Whatever step
// fails, the dialog is closed, so a failure never leaves the test waiting on it.
std::optional<std::string> ChosenByCompletion(const std::string& dir, const FileDialogOptions& options,
                                              const QString& typed) {
  test::OnNextModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    [&] {
      dialog->setDirectory(QString::fromStdString(dir));
      auto* model = dialog->findChild<QFileSystemModel*>();
      ASSERT_NE(model, nullptr);
      QModelIndex root = model->index(QString::fromStdString(dir));
      for (int i = 0; i < 1000 && model->rowCount(root) < 2; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      QTest::keyClicks(edit, typed);
      QCompleter* completer = edit->completer();
      ASSERT_NE(completer, nullptr);
      for (int i = 0; i < 1000 && !completer->popup()->isVisible(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
      ASSERT_TRUE(completer->popup()->isVisible());
      QTest::keyClick(completer->popup(), Qt::Key_Down);
      QTest::keyClick(completer->popup(), Qt::Key_Return);
      QApplication::processEvents();
      if (dialog->isVisible()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      QApplication::processEvents();
    }();
    if (dialog->isVisible()) {
      ADD_FAILURE() << "Return did not choose " << (edit ? edit->text().toStdString() : std::string());
      dialog->reject();
    }
  });
  QtUi ui;
  return ui.ChooseOpenFile(options);
}

TEST(FileDialog, ReturnAfterACompletionChoosesTheFile) {
  test::TempDir dir;
  for (const char* name : {"scan-page1.png", "report.pdf", "a.KVRA"}) {
    test::WriteBytes(dir.file(name), std::vector<char>(4, 0));
  }
  FileDialogOptions verify;  // as 验证报告 asks
  verify.defaultExtension = "pdf";
  verify.filterName = "图片或PDF文件";
  verify.pattern = "*.png *.jpg *.jpeg *.pdf";
  EXPECT_EQ(ChosenByCompletion(dir.path().string(), verify, QStringLiteral("sc")), dir.file("scan-page1.png"));
  EXPECT_EQ(ChosenByCompletion(dir.path().string(), verify, QStringLiteral("re")), dir.file("report.pdf"));
  EXPECT_EQ(ChosenByCompletion(dir.path().string(), FileDialogOptions{}, QStringLiteral("a")), dir.file("a.KVRA"));
}

}  // namespace
}  // namespace korvane
