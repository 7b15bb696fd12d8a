// The main window at its edges: the recent-file list kept across a start with a file, a
// document without members, renaming while the document is replaced.

#include <gtest/gtest.h>

#include <QMenuBar>

#include <QLabel>
#include <QToolBar>
#include <fstream>
#include <iterator>

#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::ReadBytes;
using test::WriteDataFile;

// Opens a file of the given member names in the window and makes the list the active pane.
void OpenInWindow(test::Window& w, const std::string& path, const std::vector<std::string>& names) {
  // Writes the data file and queues its path for the open chooser. It then opens the file through
  // kOpen and focuses the member list, so that later list commands act on it.
  WriteDataFile(path, names);
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();
}

// Selects every row and deletes them with the prompt answered OK.
void DeleteAllRows(test::Window& w) {
  w.Table()->selectAll();
  // The Ok answer is queued before the command, because the delete prompt is answered from this
  // queue.
  w.ui.answers.push_back(MsgAnswer::Ok);
  w.Cmd(kDeleteMembers)->trigger();
}

// All three members are deleted. Then list commands, frame commands, readings-grid and
// member-panel commands, and pane switching all run on the empty document, which stays at zero
// members. Saving writes the header only. Reopening that file shows "读取文件错误。" and leaves no rows.
// Importing another file then brings back two rows that can be clicked.
TEST(EmptyDocument, DeletingEveryMemberLeavesAWorkingWindow) {
  test::Window w;
  std::string path = w.dir.file("a.KVRA");
  OpenInWindow(w, path, {"m0", "m1", "m2"});
  DeleteAllRows(w);
  ASSERT_EQ(w.app.document().members().GetSize(), 0);
  EXPECT_EQ(w.Rows(), 0);
  EXPECT_TRUE(w.app.document().dataModified());

  // Every command that is offered now runs without touching a member that is not there.
  for (int id : {kRenameMember, kTickAll, kToggleTicks, kDeleteMembers, kSaveTicked}) {
    w.FocusList();
    w.List()->RunCommand(id);
  }
  // Age correction and highlighting are listed twice, so that each runs a second time on the state
  // left by the first run.
  for (int id : {kComplete10, kComplete15, kComplete20, kAgeCorrection, kAgeCorrection,
                 kHighlightDiscarded, kHighlightDiscarded}) {
    w.frame->RunCommand(id);
  }
  w.frame->SetActivePane(MainWindow::kReadingsGrid);
  for (int id : {kAddArea, kDeleteArea, kAdd5Areas}) w.frame->RunCommand(id);
  w.frame->SetActivePane(MainWindow::kMemberPanel);
  w.frame->RunCommand(kBatchEvaluate);
  for (int pane = 0; pane < 4; ++pane) w.frame->FocusNextPane(1);
  // processEvents delivers the pending focus changes from the four pane switches before the member
  // count is checked again.
  QApplication::processEvents();
  EXPECT_EQ(w.app.document().members().GetSize(), 0);

  // Saved, the file holds the header only. Such a file is refused by the loader, which leaves
  // the (empty) document as it was.
  w.Cmd(kSave)->trigger();
  // 3000 bytes is the header on its own, with no member records after it.
  EXPECT_EQ(ReadBytes(path).size(), 3000u);
  EXPECT_FALSE(w.app.document().dataModified());
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  EXPECT_EQ(w.ui.messages.back().text, "读取文件错误。");
  EXPECT_EQ(w.Rows(), 0);

  // Importing into the empty document brings members back, and they can be selected.
  std::string other = w.dir.file("b.KVRA");
  WriteDataFile(other, {"n0", "n1"});
  w.ui.openFiles.push_back(other);
  w.FocusList();
  w.List()->RunCommand(kImportFile);
  ASSERT_EQ(w.Rows(), 2);
  w.ClickRow(1);
  EXPECT_EQ(w.app.document().currentMember(), 1);
  EXPECT_EQ(w.Cell(1, 1), "n1");
}

// The previous run's MruFile.ini names two files. Starting with start.KVRA puts that file first
// and keeps both earlier entries behind it. The menu ends with "清除最近文件". The file is rewritten
// with FileNum=3, and the older file moves to slot 2.
TEST(RecentFiles, StartWithAFileKeepsTheEarlierEntries) {
  test::TempDir dir;
  std::string data = dir.path().string() + "/";
  std::string start = dir.file("start.KVRA");
  std::string older = dir.file("older.KVRA");
  WriteDataFile(start, {"甲"});
  // The data folder of a previous run remembers two files.
  {
    std::ofstream ini(data + "MruFile.ini");
    // FileNum counts the filled slots, and slots 3 and 4 are left empty.
    ini << "[Mru File]\nFileNum=2\n1=" << older << "\n2=/elsewhere/b.KVRA\n3=\n4=\n";
  }
  OpenProject app;
  test::RecordingUi ui;
  app.SetDialogPort(&ui);
  LoadStartupState(app, AppPaths{std::string(KORVANE_BIN_DIR) + "/", data});
  MainWindow frame(app);
  // The start argument is given in double quotes, while the menu below shows the path without
  // them.
  FinishStartup(app, frame, "\"" + start + "\"");

  QStringList texts;
  for (QAction* a : frame.recentMenu()->actions()) texts << a->text();
  EXPECT_EQ(texts.join('|').toStdString(), start + "|" + older + "|/elsewhere/b.KVRA|清除最近文件");
  std::ifstream in(data + "MruFile.ini");
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("FileNum=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("2=" + older), std::string::npos) << ini;
}

// Opening b and then a puts a in recent slot 0 and b in slot 1. A rename of row 1 is begun and
// "改名" is typed. Then b replaces the document from the recent menu. Finishing the rename after
// that must not write to b: its member 1 stays "b1", and the document is not marked modified.
TEST(RenameInPlace, PendingNameNeverLandsOnAnotherDocument) {
  test::Window w;
  std::string a = w.dir.file("a.KVRA");
  std::string b = w.dir.file("b.KVRA");
  WriteDataFile(b, {"b0", "b1"});
  OpenInWindow(w, a, {"a0", "a1"});
  // b is in the recent list; a is opened again on top of it.
  w.ui.openFiles.push_back(b);
  w.Cmd(kOpen)->trigger();
  w.ui.openFiles.push_back(a);
  w.Cmd(kOpen)->trigger();
  w.FocusList();

  w.List()->StartRename(1);
  ASSERT_TRUE(w.NameEditor()->isVisible());
  w.NameEditor()->setText("改名");
  // Picked from the menu, the recent file replaces the document while the editor is open.
  ASSERT_EQ(w.app.recentFiles().slot(1), b);
  // kRecent1 + 1 is the second recent entry, slot 1, which holds b.
  w.Cmd(kRecent1 + 1)->trigger();
  ASSERT_EQ(w.app.document().currentPath(), b);
  // Moving focus to the table and processing events is a normal way to end an edit. FinishRename
  // is then called as well.
  w.Table()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  w.List()->FinishRename();

  EXPECT_FALSE(w.NameEditor()->isVisible());
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(1)), "b1");
  EXPECT_EQ(w.Cell(1, 1).toStdString(), "b1");
  EXPECT_FALSE(w.app.document().dataModified());
}

// Clicking row 3 while row 1 is being edited stores "一层柱" on member 1, not on member 3. Member 3
// keeps "m3" and becomes the current member.
TEST(RenameInPlace, ClickingAnotherRowStoresTheNameOfTheEditedOne) {
  test::Window w;
  OpenInWindow(w, w.dir.file("a.KVRA"), {"m0", "m1", "m2", "m3"});
  w.ClickRow(1);
  ASSERT_TRUE(w.ContextCommand(kRenameMember));
  ASSERT_TRUE(w.NameEditor()->hasFocus());
  w.NameEditor()->setText("一层柱");
  w.ClickRow(3);
  QApplication::processEvents();

  EXPECT_FALSE(w.NameEditor()->isVisible());
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(1)), "一层柱");
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(3)), "m3");
  EXPECT_EQ(w.app.document().currentMember(), 3);
  EXPECT_EQ(w.Cell(1, 1).toStdString(), "一层柱");
}

// Lists the toolbar's actions in order, where an id of 0 marks a separator. Every command button
// has the object name "cmd<id>", its tooltip, its status prompt (some are empty) and an icon. The
// total count must match exactly.
TEST(Toolbar, ButtonsTooltipsAndPromptsInOrder) {
  test::Window w;
  struct Button { int id; const char* tooltip; const char* prompt; };
  const Button expected[] = {
      {kNew, "新建", "建立新文档"},
      {kOpen, "打开", "打开一个现有文档"}, {kSave, "保存", "保存活动文档"}, {0, "", ""},
      {kCopy, "复制构件信息", ""}, {kPaste, "粘贴", "插入剪贴板内容"}, {0, "", ""},
      {kPrintPreview, "打印预览", "打印预览"}, {kPrint, "打印", "打印活动文档"}, {0, "", ""},
      {kAddMember, "添加构件", ""}, {kBatchAdd, "批量添加构件", ""}, {kDeleteMembers, "删除构件", ""},
      {kAddArea, "增加测区", ""}, {kDeleteArea, "删除测区", ""}, {kProjectInfo, "工程信息", ""},
      {kChooseStandard, "选择规程", "为当前构件选择规程曲线"},
      {kDefaultStandardCmd, "全国规程", "当前构件改用全国规程 JGJ/T 23-2011"},
      {kStaff, "人员信息", ""}, {0, "", ""}, {kMakeReport, "生成报告", ""},
      {kRunReportProgram, "调用报告", ""}, {kAbout, "关于", "显示程序信息，版本号和版权"},
  };
  const QList<QAction*> actions = w.frame->toolbar()->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    QAction* a = actions[static_cast<qsizetype>(i)];
    if (expected[i].id == 0) {
      EXPECT_TRUE(a->isSeparator()) << i;
      continue;
    }
    EXPECT_EQ(a->objectName(), QStringLiteral("cmd%1").arg(expected[i].id)) << i;
    EXPECT_EQ(a->toolTip().toStdString(), expected[i].tooltip) << expected[i].id;
    EXPECT_EQ(a->statusTip().toStdString(), expected[i].prompt) << expected[i].id;
    EXPECT_FALSE(a->icon().isNull()) << expected[i].id;
  }
}

TEST(Keys, AcceleratorsAndFrameworkPrompts) {
  test::Window w;
  struct Key { int id; QList<QKeySequence> keys; };
  const Key keys[] = {
      {kOpen, {QKeySequence("Ctrl+O")}},
      {kSave, {QKeySequence("Ctrl+S")}},
      {kPrint, {QKeySequence("Ctrl+P")}},
      {kCopy, {QKeySequence("Ctrl+Ins")}},
      {kNextPane, {QKeySequence("F6")}},
      {kPrevPane, {QKeySequence("Shift+F6")}},
      {kNew, {QKeySequence("Ctrl+N")}},
      {kUndo, {QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}},
      {kRedo, {QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}},
      {kCut, {QKeySequence("Shift+Del"), QKeySequence("Ctrl+X")}},
      {kPaste, {QKeySequence("Shift+Ins")}},
  };
  // QList equality also compares order, so the first shortcut must be the one given first, for
  // example Ctrl+Z before Alt+Backspace.
  for (const auto& k : keys) EXPECT_EQ(w.Cmd(k.id)->shortcuts(), k.keys) << k.id;
  struct Prompt { int id; const char* prompt; const char* tooltip; };
  const Prompt prompts[] = {
      {kViewToolbar, "显示或隐藏工具栏", "显隐工具栏"},
      {kViewStatusBar, "显示或隐藏状态栏", "显隐状态栏"},
      {kExit, "退出应用程序；提示保存文档", "退出"},
      {kNextPane, "切换到下一个窗格", "下一窗格"},
      {kPrevPane, "切换回前一个窗格", "前一窗格"},
      {kNew, "建立新文档", "新建"},
  };
  for (const auto& p : prompts) {
    EXPECT_EQ(w.Cmd(p.id)->statusTip().toStdString(), p.prompt) << p.id;
    EXPECT_EQ(w.Cmd(p.id)->toolTip().toStdString(), p.tooltip) << p.id;
  }
  QStringList indicators;
  // The three status bar indicator labels are found by object name, and their texts are checked in
  // this order.
  for (const char* name : {"indicatorCaps", "indicatorNum", "indicatorScroll"}) {
    auto* label = w.frame->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    indicators << label->text();
  }
  EXPECT_EQ(indicators.join('|').toStdString(), "大写|数字|滚动");
}

TEST(Menus, ItemsOfEachPopupInOrder) {
  test::Window w;
  // Joins a popup's items with spaces, and writes each separator as "|". "最近数据文件" counts as a
  // single item of the File menu.
  auto texts = [&](const char* name) {
    QStringList out;
    for (QAction* a : w.frame->findChild<QMenu*>(name)->actions()) {
      out << (a->isSeparator() ? QStringLiteral("|") : a->text());
    }
    return out.join(' ').toStdString();
  };
  EXPECT_EQ(texts("menuFile"),
            "新建(&N) 打开(&O)... 保存(&S) 另存为(&A)... | 打印(&P)... 打印预览(&V) 打印设置(&R)... | "
            "最近数据文件 | 退出(&X)");
  EXPECT_EQ(texts("menuEdit"),
            "撤销(&U) 重做(&R) | 复制构件信息 粘贴 | 删除构件 切换版本 人员信息 补全构件测区 | 导入回弹值(CSV)... 粘贴回弹值");
  // menuCompleteAreas is the popup behind the Edit menu's "补全构件测区" item.
  EXPECT_EQ(texts("menuCompleteAreas"), "补全10个测区 补全15个测区 补全20个测区");
  EXPECT_EQ(texts("menuMembers"),
            "增加构件 批量添加构件 修改构件名称 | 全选 有效性修改 | 导入文件 另存选中构件 | 工程信息 选择规程 全国规程");
  EXPECT_EQ(texts("menuAreas"), "增加测区 删除测区 增加5个测区 增加10个测区 增加20个测区 | 回弹值与碳化值输入...");
  EXPECT_EQ(texts("menuView"), "工具栏(&T) 状态栏(&S) | 剔除数据 龄期修正 | 下一窗格 前一窗格 | 强度图");
  EXPECT_EQ(texts("menuHelp"), "关于 Korvane(&A)... 软件升级");
  // Alt+T and Alt+C open their menus.
  QStringList bar;
  // The menu bar titles carry their & mnemonics, such as "工具(&T)" and "计算(&C)".
  for (QAction* a : w.frame->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar.join(' ').toStdString(), "文件(&F) 编辑(&E) 构件(&M) 测区(&A) 查看(&V) 工具(&T) 计算(&C) 帮助(&H)");
  EXPECT_EQ(texts("menuCalc"), "计算批构件");
}

}  // namespace
}  // namespace korvane
