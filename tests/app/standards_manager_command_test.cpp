// 规程管理 on the 工具 menu opens the standards manager over the application's folders.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "app/standards_manager_command.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "model/edit_history.h"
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

TEST(StandardsManagerCommand, ImportingAMissingRuleFileEvaluatesTheMembersAgain) {
  test::Window w;
  MemberRecord m = test::NamedMember("梁1");
  m.standard = 2;  // its table comes from Info/辽宁规程.CALC, which the build does not ship
  w.app.document().ResetMembers({m});
  w.app.ReevaluateMembers();
  const float without = w.app.document().members().ElementAt(0).estimatedStrength;
  w.app.document().SetModified(false);
  w.app.history().Clear();  // as after opening the file
  ASSERT_FALSE(w.Cmd(cmd::kUndo)->isEnabled());

  test::TempDir source;
  std::filesystem::copy_file(std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC", source.file("辽宁规程.CALC"));
  w.ui.openFiles.push_back(source.path().string());
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QPushButton*>("2159")->click();  // 导入规程文件
    dialog->close();
  });
  w.Cmd(kStandardsManagerCommand)->trigger();

  const MemberRecord& after = w.app.document().members().ElementAt(0);
  EXPECT_GT(after.estimatedStrength, 0.0f);
  EXPECT_NE(after.estimatedStrength, without);
  // New results from the same inputs: nothing to save, nothing to undo.
  EXPECT_FALSE(w.app.document().dataModified());
  EXPECT_FALSE(w.Cmd(cmd::kUndo)->isEnabled());
}

}  // namespace
}  // namespace korvane
