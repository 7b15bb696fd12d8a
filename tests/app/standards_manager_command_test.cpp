// 规程管理 on the 工具 menu opens the standards manager over the application's folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "app/standards_manager_command.h"
#include "window_fixture.h"

namespace korvane {
namespace {

TEST(StandardsManagerCommand, ToolsMenuOpensTheDialogOverBothFolders) {
  test::Window w;
  EXPECT_EQ(w.app.calc().dataDir, w.dataDir);
  QAction* action = w.Cmd(kStandardsManagerCommand);
  ASSERT_NE(action, nullptr);
  auto* tools = w.frame->findChild<QMenu*>("menuTools");
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(tools->actions().contains(action));

  int rows = -1;
  QString folders;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlg160"));
    rows = dialog->findChild<QTreeWidget*>("2151")->topLevelItemCount();
    folders = dialog->findChild<QLabel*>("2150")->text();
    dialog->close();
  });
  action->trigger();
  EXPECT_EQ(rows, 29);
  // The data folder's Info/ comes first, the built programs' folder second.
  const int data = folders.indexOf(QString::fromStdString(w.dataDir + "Info/"));
  const int app = folders.indexOf(QString::fromStdString(std::string(KORVANE_BIN_DIR) + "/Info/"));
  EXPECT_GE(data, 0) << folders.toStdString();
  EXPECT_GT(app, data) << folders.toStdString();
}

}  // namespace
}  // namespace korvane
