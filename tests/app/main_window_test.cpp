// The main window driven as a user would: commands by their objectName, the member list by
// mouse and keyboard, dialogs answered by the scripted UI port.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <fstream>
#include <sstream>

#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "model/status_line.h"
#include "records/gbk_text.h"
#include "settings/settings_file.h"
#include "ui/dialogs/qt_ui.h"
#include "ui/panes/batch_panel.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::MemberName;
using test::OnNextModal;
using test::ReadBytes;
using test::Window;
using test::WriteDataFile;

// Reads the whole file through the stream buffer into one string; callers only search it for
// substrings, so a file that cannot be opened yields text in which nothing is found.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks the fresh window before any file is opened: one start member in the list, the bare
// caption, the four named panes, the eight top-level menus in order, and tarn.ini written with its
// defaults.
TEST(MainWindow, StartsWithTheStartMemberAndItsLayout) {
  Window w;
  EXPECT_EQ(w.Title(), "Korvane");
  // ASSERT here so that the cell reads below never run against an empty list.
  ASSERT_EQ(w.Rows(), 1);
  // Column 0 is the 1-based row number and column 1 the member name, as the opened-file tests also
  // show.
  EXPECT_EQ(w.Cell(0, 0), "1");
  EXPECT_EQ(w.Cell(0, 4), "C--");
  EXPECT_EQ(w.Cell(0, 1), "构件1");
  // The idle text, unless start-up reported something (the start member's standard 0 needs a
  // regional rule file that may be missing).
  if (w.ui.statuses.empty()) {
    // No status was reported at start-up, so the status pane shows the idle text.
    EXPECT_EQ(w.frame->statusMessage()->text(), "就绪");
  } else {
    // Otherwise the pane shows the last reported status, formatted by StatusLine.
    EXPECT_EQ(w.frame->statusMessage()->text(), StatusLine(w.ui.statuses.back()));
  }
  // Panes are found by objectName; later tests look up dlg134 the same way, so renaming a pane
  // breaks those lookups too.
  for (const char* name : {"dlg101", "dlg102", "dlg103", "dlg134"}) {
    EXPECT_NE(w.frame->findChild<QWidget*>(name), nullptr) << name;
  }
  QStringList menus;
  // Titles come from the menu bar's top-level actions, so the comparison also fixes their order.
  for (QAction* a : w.frame->menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"文件(&F)", "编辑(&E)", "构件(&M)", "测区(&A)", "查看(&V)", "工具(&T)", "计算(&C)",
                                "帮助(&H)"}));
  // tarn.ini is created with the defaults.
  EXPECT_EQ(ReadBytes(w.dataDir + "tarn.ini").size(), 108u);
}

// Checks the starting sizes and orientations of the three splitters once the window has a real
// size.
TEST(MainWindow, SplittersStartAtTheirSizes) {
  Window w;
  w.frame->resize(1400, 1150);
  // Lets the resize and the splitter layout run before any size is read.
  QApplication::processEvents();
  EXPECT_EQ(w.frame->splitterA()->sizes().at(0), 130);
  // Wide enough for every column of the member list.
  EXPECT_EQ(w.frame->splitterB()->sizes().at(0), std::max(365, w.List()->FittingWidth()));
  // The fitting width is at least 450, so the max above picks it over 365; with a fitting width of
  // 460, splitterB's first pane is 460 wide.
  EXPECT_GE(w.List()->FittingWidth(), 450);
  EXPECT_EQ(w.frame->splitterA()->orientation(), Qt::Vertical);
  EXPECT_EQ(w.frame->splitterB()->orientation(), Qt::Horizontal);
  EXPECT_EQ(w.frame->splitterC()->orientation(), Qt::Vertical);
  // splitterC stacks dlg103 above dlg134, the pane that other tests find as the BatchPanel.
  EXPECT_EQ(w.frame->splitterC()->widget(0)->objectName(), "dlg103");
  EXPECT_EQ(w.frame->splitterC()->widget(1)->objectName(), "dlg134");
}

// Checks which commands start enabled in the fresh window, and the shortcut, text and status tip
// wired to a command.
TEST(MainWindow, CommandsOfLaterPartsAndUnhandledOnesAreDisabled) {
  Window w;
  // ASSERT first so that a missing action fails here instead of being dereferenced.
  for (int id : {kUpgrade}) {
    ASSERT_NE(w.Cmd(id), nullptr) << id;
    EXPECT_FALSE(w.Cmd(id)->isEnabled()) << id;
  }
  for (int id : {kOpen, kSave, kSaveAs, kNew, kCopy, kToggleTeaching, kAbout, kExit, kComplete10,
                 kHighlightDiscarded, kAgeCorrection, kClearRecent, kViewToolbar, kProjectInfo,
                 kStaff, kChooseStandard, kDefaultStandardCmd, kMakeReport, kRunReportProgram}) {
    EXPECT_TRUE(w.Cmd(id)->isEnabled()) << id;
  }
  EXPECT_EQ(w.Cmd(kOpen)->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(w.Cmd(kAbout)->text(), "关于 Korvane(&A)...");
  EXPECT_EQ(w.Cmd(kAbout)->statusTip(), "显示程序信息，版本号和版权");
}

// Member-list commands stay enabled whichever pane is active, and F6 and Shift+F6 step between the
// list and the readings grid.
TEST(MainWindow, MemberCommandsReachTheListWhicheverPaneIsActive) {
  Window w;
  // Every pane is always on screen: its commands are offered from any pane.
  for (int pane : {MainWindow::kMemberPanel, MainWindow::kReadingsGrid, MainWindow::kBatchPanel}) {
    w.frame->SetActivePane(pane);
    EXPECT_TRUE(w.Cmd(kDeleteMembers)->isEnabled()) << pane;
    EXPECT_TRUE(w.Cmd(kAddArea)->isEnabled()) << pane;
  }
  // Focusing the table makes kMemberList active, a pane distinct from kMemberPanel.
  w.FocusList();
  EXPECT_EQ(w.frame->activePane(), MainWindow::kMemberList);
  EXPECT_TRUE(w.Cmd(kDeleteMembers)->isEnabled());
  EXPECT_TRUE(w.Cmd(kAddMember)->isEnabled());
  EXPECT_TRUE(w.Cmd(kBatchAdd)->isEnabled());
  // F6 moves on to the readings grid.
  QTest::keyClick(w.Table(), Qt::Key_F6);
  // After F6 the readings grid is active and list commands are still enabled.
  EXPECT_EQ(w.frame->activePane(), MainWindow::kReadingsGrid);
  EXPECT_TRUE(w.Cmd(kDeleteMembers)->isEnabled());
  // Focus has left the table, so Shift+F6 is sent to whichever widget holds focus now.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(w.frame->activePane(), MainWindow::kMemberList);
}

// One open must update the list, caption, status text, selection and recent-files menu together.
TEST(MainWindow, OpenShowsTheFileInListTitleStatusAndRecentList) {
  Window w;
  std::string path = w.dir.file("项目.KVRA");
  WriteDataFile(path, {"柱1", "柱2", "梁3"});
  // The scripted UI port answers the next file dialog with the queued path; without it the open
  // has no file to load.
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();

  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));
  EXPECT_EQ(w.frame->statusMessage()->text(), QString::fromStdString(path));
  ASSERT_EQ(w.Rows(), 3);
  EXPECT_EQ(w.Cell(2, 1), "梁3");
  // Column 2 is the area count; the test data files give each member ten areas.
  EXPECT_EQ(w.Cell(2, 2), "10");
  // Exactly one row is selected after opening, and it is the first.
  EXPECT_EQ(w.Table()->selectionModel()->selectedRows().size(), 1);
  EXPECT_TRUE(w.Table()->selectionModel()->isRowSelected(0, {}));
  // The recent menu lists the path, then the clear item.
  EXPECT_EQ(w.RecentTexts(), QStringList({QString::fromStdString(path), "清除最近文件"}));
  EXPECT_TRUE(w.Cmd(kBatchEvaluate) != nullptr);
  EXPECT_TRUE(w.app.batchEnabled());
}

// The recent list keeps the newest four paths, exposes them as numbered commands, and is mirrored
// in MruFile.ini.
TEST(MainWindow, RecentListAfterSeveralOpens) {
  Window w;
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) {
    paths.push_back(w.dir.file("f" + std::to_string(i) + ".KVRA"));
    WriteDataFile(paths.back(), {"构件" + std::to_string(i)});
    w.ui.openFiles.push_back(paths.back());
    w.Cmd(kOpen)->trigger();
  }
  auto q = [&](int i) { return QString::fromStdString(paths[static_cast<std::size_t>(i)]); };
  // Five files opened and four kept: the oldest, f0, drops off and the newest leads.
  EXPECT_EQ(w.RecentTexts(), QStringList({q(4), q(3), q(2), q(1), "清除最近文件"}));
  // The items are commands 32793..32796 in slot order.
  EXPECT_EQ(w.frame->recentMenu()->actions().at(0)->objectName(), "cmd32793");
  EXPECT_EQ(w.frame->recentMenu()->actions().at(3)->objectName(), "cmd32796");

  // Opening slot 3 moves it to the top; slot 4 stays.
  w.Cmd(kRecent1 + 2)->trigger();
  // kRecent1 + 2 is the third slot, which held f2, so f2 is now loaded.
  EXPECT_EQ(w.Cell(0, 1), "构件2");
  // Only the chosen entry moves; f4, f3 and f1 keep their relative order below it.
  EXPECT_EQ(w.RecentTexts(), QStringList({q(2), q(4), q(3), q(1), "清除最近文件"}));
  std::string ini = ReadText(w.dataDir + "MruFile.ini");
  // The ini file holds the entry count and the newest path as entry 1.
  EXPECT_NE(ini.find("FileNum=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("1=" + paths[2]), std::string::npos) << ini;

  w.Cmd(kClearRecent)->trigger();
  EXPECT_EQ(w.RecentTexts(), QStringList({"清除最近文件"}));
  // The cleared list is written back as zero entries.
  EXPECT_NE(ReadText(w.dataDir + "MruFile.ini").find("FileNum=0"), std::string::npos);
}

// A file that fails to load leaves the previous document, caption and recent list untouched.
TEST(MainWindow, FailedOpenKeepsDocumentAndTitle) {
  Window w;
  std::string good = w.dir.file("good.KVRA");
  WriteDataFile(good, {"甲", "乙"});
  std::string bad = w.dir.file("bad.KVRA");
  test::WriteBytes(bad, std::vector<char>(5000, 0));
  // The two queued answers feed the two opens in order: the good file first, then the bad one.
  w.ui.openFiles = {good, bad};
  w.Cmd(kOpen)->trigger();
  w.Cmd(kOpen)->trigger();
  // The failure is reported in a message box.
  EXPECT_EQ(w.ui.messages.back().text, "读取文件错误。");
  EXPECT_EQ(w.Rows(), 2);
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + good));
  // Only the good path plus the clear item: the failed open added no recent entry.
  EXPECT_EQ(w.RecentTexts().size(), 2);
}

// Batch evaluation is enabled by ticks alone, even for a project that never came from a file.
TEST(MainWindow, BatchCommandFollowsTheTicksOfAProjectMadeInTheWindow) {
  Window w;
  ASSERT_FALSE(w.app.fileOpened());
  // An edit on the start member; the document still has no file.
  w.Cmd(kAddArea)->trigger();  // some work on the start member, no file anywhere
  EXPECT_FALSE(w.Cmd(kBatchEvaluate)->isEnabled());
  w.app.SetTicked(0, true);
  EXPECT_TRUE(w.Cmd(kBatchEvaluate)->isEnabled());
  // Triggering puts the batch panel into batch mode.
  w.Cmd(kBatchEvaluate)->trigger();
  auto* batch = w.frame->findChild<BatchPanel*>("dlg134");
  ASSERT_NE(batch, nullptr);
  EXPECT_TRUE(batch->batchMode());
  // Removing the last tick turns the command off again.
  w.app.SetTicked(0, false);
  EXPECT_FALSE(w.Cmd(kBatchEvaluate)->isEnabled());
}

// A path given on the command line is opened as the window starts, with the same effects as an
// open command.
TEST(MainWindow, CommandLineFileOpensAtStart) {
  test::TempDir files;
  std::string path = files.file("start.kvra");
  WriteDataFile(path, {"甲", "乙", "丙", "丁"});
  // The path is passed in double quotes, and the window opens the file named inside them.
  Window w("\"" + path + "\"");
  EXPECT_EQ(w.Rows(), 4);
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));
  EXPECT_TRUE(w.app.fileOpened());
  // A file opened at start-up counts as opened: 计算批构件 is offered.
  EXPECT_TRUE(w.app.batchEnabled());
  // The start-up file also heads the recent list.
  EXPECT_EQ(w.RecentTexts().first(), QString::fromStdString(path));
}

// Check-box clicks tick, row clicks select and set the current member, and context commands act on
// both.
TEST(MemberList, TicksAndSelection) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"甲", "乙", "丙", "丁"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();

  w.ClickCheckBox(1);
  w.ClickCheckBox(3);
  // TickedMembers lists rows in ascending order.
  EXPECT_EQ(w.app.TickedMembers(), std::vector<int>({1, 3}));
  // The model exposes a tick as the check state of column 0.
  EXPECT_EQ(w.Table()->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

  w.ClickRow(2);
  EXPECT_EQ(w.app.document().currentMember(), 2);
  // Ctrl+click adds row 0 to the selection and makes it current.
  w.ClickRow(0, Qt::ControlModifier);
  EXPECT_EQ(w.List()->SelectedRows(), std::vector<int>({0, 2}));
  EXPECT_EQ(w.app.document().currentMember(), 0);

  // 有效性修改 inverts the ticks of the selected rows.
  ASSERT_TRUE(w.ContextCommand(kToggleTicks));
  // Rows 0 and 2 were selected and unticked, rows 1 and 3 ticked but unselected; inverting the
  // selected rows ticks 0 and 2, so all four are ticked.
  EXPECT_EQ(w.app.TickedMembers(), std::vector<int>({0, 1, 2, 3}));
  // 全选: all ticked, so all are unticked; again ticks all.
  ASSERT_TRUE(w.ContextCommand(kTickAll));
  // All four were ticked, so 全选 clears every tick.
  EXPECT_TRUE(w.app.TickedMembers().empty());
  ASSERT_TRUE(w.ContextCommand(kTickAll));
  // With none ticked, the same command ticks all four.
  EXPECT_EQ(w.app.TickedMembers().size(), 4u);
  // Ticks are not data: nothing is modified.
  EXPECT_FALSE(w.app.document().dataModified());
}

// The context menu has a fixed item list; the cmd32801 item appears only in teaching mode.
TEST(MemberList, ContextMenuOffersBatchAddOnlyInTeachingMode) {
  Window w;
  // BuildContextMenu hands over a new menu each call, owned here by unique_ptr.
  std::unique_ptr<QMenu> menu(w.List()->BuildContextMenu(nullptr));
  EXPECT_EQ(menu->objectName(), "menu135");
  EXPECT_EQ(menu->findChild<QAction*>("cmd32801"), nullptr);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  // The texts also fix the order of the items.
  EXPECT_EQ(texts, QStringList({"增加构件", "删除构件", "导入文件", "另存选中构件", "修改构件名称",
                                "全选", "有效性修改"}));
  w.app.SetTeachingMode(true);
  // The menu is built per call, so the mode change shows only in a newly built one.
  menu.reset(w.List()->BuildContextMenu(nullptr));
  EXPECT_NE(menu->findChild<QAction*>("cmd32801"), nullptr);
}

// With markThreeWeakest on, the three members of lowest estimated strength are painted red in the
// name column.
TEST(MemberList, RowTextsAndTheThreeWeakest) {
  Window w;
  auto& doc = w.app.document();
  std::vector<MemberRecord> members;
  // The three weakest are rows 1 and 2 (15) and row 0 (20); row 3 (30) stays white.
  const float strengths[] = {20.0f, 15.0f, 15.0f, 30.0f};
  for (float s : strengths) {
    MemberRecord m = test::NamedMember("构件");
    m.estimatedStrength = s;
    members.push_back(m);
  }
  doc.ResetMembers(members);
  w.app.printConfig().markThreeWeakest = 1;
  // The list repaints from the settings only after this notice.
  w.app.NotifySettingsChanged();
  auto background = [&](int row) {
    return w.Table()->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_EQ(background(0), QColor(255, 0, 0));
  EXPECT_EQ(background(1), QColor(255, 0, 0));
  EXPECT_EQ(background(2), QColor(255, 0, 0));
  EXPECT_EQ(background(3), QColor(255, 255, 255));
  // Row 1 shows " *" after its number; row 3 shows only its number.
  EXPECT_EQ(w.Cell(1, 0), "2 *");
  EXPECT_EQ(w.Cell(1, 5), " 50.0%");
  EXPECT_EQ(w.Cell(3, 0), "4");
  // Column 3 shows the strength with one decimal.
  EXPECT_EQ(w.Cell(3, 3), "30.0");

  // Switching the option off clears the marks.
  w.app.printConfig().markThreeWeakest = 0;
  // Switching the option off needs the same notice before the marks go.
  w.app.NotifySettingsChanged();
  EXPECT_EQ(background(0), QColor(255, 255, 255));
}

// Double-clicking a name opens an in-place editor; Return writes the new name to the record and
// leaves its short name alone.
TEST(MemberList, RenameInPlace) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"甲", "乙"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();
  // Kept to prove the rename does not touch the short name.
  std::string shortBefore(FieldText(w.app.document().members().ElementAt(1).shortName));

  QRect cell = w.Table()->visualRect(w.Table()->model()->index(1, 1));
  // A double click as the window system delivers it: a click, then the double-click event.
  QTest::mouseClick(w.Table()->viewport(), Qt::LeftButton, {}, cell.center());
  // The double-click follows a plain click, as a real one does.
  QTest::mouseDClick(w.Table()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(w.NameEditor()->isVisible());
  EXPECT_EQ(w.NameEditor()->text(), "乙");
  // The click also made row 1 current.
  EXPECT_EQ(w.app.document().currentMember(), 1);
  w.NameEditor()->setText("二层梁KL-2");
  // Return commits and closes the editor.
  QTest::keyClick(w.NameEditor(), Qt::Key_Return);
  EXPECT_FALSE(w.NameEditor()->isVisible());
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(1)), "二层梁KL-2");
  EXPECT_EQ(w.Cell(1, 1), "二层梁KL-2");
  EXPECT_EQ(std::string(FieldText(w.app.document().members().ElementAt(1).shortName)), shortBefore);
  EXPECT_TRUE(w.app.document().dataModified());

  // 23 Chinese characters are 46 bytes and fit; 24 do not.
  QString fits = QString(23, QChar(0x6881));
  QString tooLong = QString(24, QChar(0x6881));
  // kRenameMember opens the same editor on the current row.
  ASSERT_TRUE(w.ContextCommand(kRenameMember));
  w.NameEditor()->setText(fits);
  QTest::keyClick(w.NameEditor(), Qt::Key_Return);
  EXPECT_EQ(w.Cell(1, 1), fits);
  ASSERT_TRUE(w.ContextCommand(kRenameMember));
  w.NameEditor()->setText(tooLong);
  QTest::keyClick(w.NameEditor(), Qt::Key_Return);
  // The 24-character name is refused; the cell keeps the 23-character one.
  EXPECT_EQ(w.Cell(1, 1), fits);
  // The refused name was not written to the record either.
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(1)), fits.toStdString());
}

// Completion acts on the selected row when nothing is ticked, and on ticked members otherwise,
// asking first when more than the current one would change.
TEST(MemberList, CompleteAreasActsOnWhatIsPointedAt) {
  Window w;
  std::string path = w.dir.file("c.KVRA");
  WriteDataFile(path, {"m0", "m1", "m2"});  // ten areas each
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();
  // Member 2 selected: only it is completed, without a question.
  w.ClickRow(1);
  // With member 1 selected and nothing ticked, only member 1 is completed and no question is
  // asked.
  ASSERT_TRUE(w.frame->RunCommand(kComplete15));
  EXPECT_TRUE(w.ui.messages.empty());
  const auto areas = [&w](int i) { return int{w.app.document().members().ElementAt(i).areaCount}; };
  EXPECT_EQ(areas(0), 10);
  EXPECT_EQ(areas(1), 15);
  EXPECT_EQ(areas(2), 10);
  // Ticked members are what a bulk command acts on; more than the current one is asked about.
  w.ClickCheckBox(0);
  // Members 0 and 2 are ticked while member 1 stays current.
  w.ClickCheckBox(2);
  w.ui.answers.push_back(MsgAnswer::No);
  ASSERT_TRUE(w.frame->RunCommand(kComplete20));
  ASSERT_EQ(w.ui.messages.size(), 1u);
  // The question names the count and the ticked members, not the current one.
  EXPECT_NE(w.ui.messages[0].text.find("2个构件（m0、m2）补全到20个测区"), std::string::npos) << w.ui.messages[0].text;
  // No leaves both ticked members at ten areas.
  EXPECT_EQ(areas(0), 10);
  EXPECT_EQ(areas(2), 10);
  w.ui.answers.push_back(MsgAnswer::Yes);
  ASSERT_TRUE(w.frame->RunCommand(kComplete20));
  // Yes completes both ticked members to 20; member 1, not ticked, keeps its 15.
  EXPECT_EQ(areas(0), 20);
  EXPECT_EQ(areas(1), 15);
  EXPECT_EQ(areas(2), 20);
}

// Deletion acts on the selected rows, asks with OK/Cancel, renumbers the rest and leaves the file
// alone until saved.
TEST(MemberList, DeleteWithThePrompt) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"m0", "m1", "m2", "m3", "m4"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();
  // m4 is ticked but not selected; m1 and m3 are selected.
  w.ClickCheckBox(4);
  w.ClickRow(1);
  w.ClickRow(3, Qt::ControlModifier);

  w.ui.answers.push_back(MsgAnswer::Cancel);
  w.Cmd(kDeleteMembers)->trigger();
  ASSERT_EQ(w.ui.messages.size(), 1u);
  // The prompt names only the selected members, so the ticked m4 is not deleted.
  EXPECT_EQ(w.ui.messages[0].text, "是否确定要删除构件“m1”、“m3”？");
  EXPECT_EQ(w.ui.messages[0].buttons, MsgButtons::OkCancel);
  // Cancel deletes nothing.
  EXPECT_EQ(w.Rows(), 5);

  w.ui.answers.push_back(MsgAnswer::Ok);
  w.Cmd(kDeleteMembers)->trigger();
  ASSERT_EQ(w.Rows(), 3);
  EXPECT_EQ(w.Cell(0, 1), "m0");
  EXPECT_EQ(w.Cell(1, 1), "m2");
  EXPECT_EQ(w.Cell(2, 1), "m4");
  // Rows are renumbered, so m4 is now number 3; startsWith allows text after the number.
  EXPECT_TRUE(w.Cell(2, 0).startsWith("3"));
  // The first row becomes current and selected.
  EXPECT_EQ(w.app.document().currentMember(), 0);
  EXPECT_TRUE(w.Table()->selectionModel()->isRowSelected(0, {}));
  // The rebuild also drops m4's tick.
  EXPECT_TRUE(w.app.TickedMembers().empty());  // the rows were rebuilt
  EXPECT_TRUE(w.app.document().dataModified());
  // The file on disk is untouched until saved.
  EXPECT_EQ(ReadBytes(path).size(), 3000u + 5 * 4044u);
  w.Cmd(kSave)->trigger();
  // The file size steps by 4044 per member, so saving three members instead of five shrinks it by
  // two steps.
  EXPECT_EQ(ReadBytes(path).size(), 3000u + 3 * 4044u);
  EXPECT_EQ(w.frame->statusMessage()->text(), "=>数据保存成功。");

  // Nothing selected: no question.
  w.Table()->clearSelection();
  std::size_t before = w.ui.messages.size();
  w.Cmd(kDeleteMembers)->trigger();
  // With nothing selected, delete neither asks nor changes anything.
  EXPECT_EQ(w.ui.messages.size(), before);
}

// Saving ticked members needs a tick, refuses the open file's own path, and writes only the ticked
// records elsewhere without changing the document.
TEST(MemberList, SaveTickedMembers) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"m0", "m1", "m2", "m3"}, "滨江工程");
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();

  // Nothing ticked: a warning and no save dialog at all.
  ASSERT_TRUE(w.ContextCommand(kSaveTicked));
  EXPECT_EQ(w.ui.messages.back().text, "请选择要保存的构件！");
  EXPECT_EQ(w.ui.saveDialogs, 0);

  w.ClickCheckBox(3);
  // Ticked in the order 3, then 1.
  w.ClickCheckBox(1);
  w.ui.saveFiles.push_back(path);
  ASSERT_TRUE(w.ContextCommand(kSaveTicked));
  // Saving over the open file is refused; it keeps its four members.
  EXPECT_EQ(w.frame->statusMessage()->text(), "=>保存失败，请使用其他文件名！");
  EXPECT_EQ(ReadBytes(path).size(), 3000u + 4 * 4044u);

  std::string chosen = w.dir.file("chosen.KVRA");
  w.ui.saveFiles.push_back(chosen);
  ASSERT_TRUE(w.ContextCommand(kSaveTicked));
  EXPECT_EQ(w.frame->statusMessage()->text(), "=>文件保存成功。");
  auto bytes = ReadBytes(chosen);
  ASSERT_EQ(bytes.size(), 3000u + 2 * 4044u);
  // Records are written in list order, m1 before m3, whatever the order of ticking.
  EXPECT_EQ(GbkToUtf8Lossy(std::string(bytes.data() + 3000)), "m1");
  EXPECT_EQ(GbkToUtf8Lossy(std::string(bytes.data() + 3000 + 4044)), "m3");
  // The project name is carried into the copy.
  EXPECT_EQ(GbkToUtf8Lossy(std::string(bytes.data() + 800)), "滨江工程");
  // The document stays bound to its own file and unmodified.
  EXPECT_EQ(w.app.document().currentPath(), path);
  EXPECT_FALSE(w.app.document().dataModified());
}

// Import appends another file's members as an unsaved edit, keeping path, caption and selection.
TEST(MemberList, ImportAppendsThroughTheDocument) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  std::string other = w.dir.file("b.KVRA");
  WriteDataFile(path, {"m0", "m1", "m2"}, "甲工程");
  WriteDataFile(other, {"n0", "n1"}, "乙工程");
  // The first queued path is opened; the second answers the import dialog.
  w.ui.openFiles = {path, other};
  w.Cmd(kOpen)->trigger();
  w.FocusList();
  w.ClickRow(1);

  ASSERT_TRUE(w.ContextCommand(kImportFile));
  ASSERT_EQ(w.Rows(), 5);
  EXPECT_EQ(w.Cell(4, 1), "n1");
  EXPECT_TRUE(w.Cell(4, 0).startsWith("5"));
  // An edit like any other: the title shows "*", one undo step, nothing written before 保存.
  EXPECT_EQ(ReadBytes(path).size(), 3000u + 3 * 4044u);
  // The window is marked modified.
  EXPECT_TRUE(w.frame->isWindowModified());
  // The project name is now the imported file's.
  EXPECT_EQ(FieldUtf8(w.app.document().project().projectName), "乙工程");
  // Path, caption and current member stay those of the open file.
  EXPECT_EQ(w.app.document().currentPath(), path);
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));
  EXPECT_EQ(w.app.document().currentMember(), 1);
  EXPECT_TRUE(w.Table()->selectionModel()->isRowSelected(1, {}));
}

// Importing into the fresh window adds to the start member and is undone in one step.
TEST(MemberList, ImportIntoANewProjectTakesTheMembersAndIsOneUndoStep) {
  Window w;
  std::string other = w.dir.file("b.KVRA");
  WriteDataFile(other, {"n0"});
  // Only the import dialog's answer is queued; no file is opened first.
  w.ui.openFiles = {other};
  w.FocusList();
  ASSERT_TRUE(w.ContextCommand(kImportFile));
  EXPECT_TRUE(w.ui.messages.empty());
  // The start member plus the one imported.
  EXPECT_EQ(w.Rows(), 2);
  EXPECT_TRUE(w.frame->isWindowModified());
  EXPECT_EQ(w.app.document().currentPath(), "");
  // One undo removes the import and clears the modified mark.
  w.Cmd(kUndo)->trigger();
  EXPECT_EQ(w.Rows(), 1);
  EXPECT_FALSE(w.frame->isWindowModified());
}

// Closing asks only when data changed: Cancel keeps the window, No ends without writing, Yes
// saves, then ends.
TEST(ClosePrompt, ThreeAnswers) {
  std::string path;
  {
    Window w;
    path = w.dir.file("keep.KVRA");
    // Nothing modified: ends without a question.
    w.frame->close();
    EXPECT_TRUE(w.ui.messages.empty());
    // One end, with 0, is recorded.
    EXPECT_EQ(w.ends, std::vector<int>({0}));
  }
  {
    Window w;
    std::string file = w.dir.file("a.KVRA");
    WriteDataFile(file, {"m0", "m1"});
    w.ui.openFiles.push_back(file);
    w.Cmd(kOpen)->trigger();
    auto original = ReadBytes(file);
    // An edit through the app marks the data modified.
    w.app.EditMember(0, [](MemberRecord& m) { m.floor = 7; });

    w.ui.answers.push_back(MsgAnswer::Cancel);
    // kExit goes through the same prompt as closing.
    w.Cmd(kExit)->trigger();
    EXPECT_EQ(w.ui.messages.back().text, "当前数据已修改，是否保存?");
    // Cancel: no end recorded and the window stays visible.
    EXPECT_TRUE(w.ends.empty());
    EXPECT_TRUE(w.frame->isVisible());

    w.ui.answers.push_back(MsgAnswer::No);
    w.frame->close();
    EXPECT_EQ(w.ends, std::vector<int>({0}));
    // No ended the window and the file is byte-for-byte as before.
    EXPECT_EQ(ReadBytes(file), original);
  }
  {
    Window w;
    std::string file = w.dir.file("a.KVRA");
    WriteDataFile(file, {"m0", "m1"});
    w.ui.openFiles.push_back(file);
    w.Cmd(kOpen)->trigger();
    w.app.EditMember(1, [](MemberRecord& m) { m.floor = 7; });
    w.ui.answers.push_back(MsgAnswer::Yes);
    w.frame->close();
    EXPECT_EQ(w.ends, std::vector<int>({0}));
    // The edited value 7 of member 1 is in the saved file.
    EXPECT_EQ(ReadBytes(file)[3000 + 4044 + 117], 7);
    EXPECT_EQ(w.frame->statusMessage()->text(), "=>数据保存成功。");
  }
}

// Enters text into the password box once it shows, and confirms or cancels it.
void AnswerPassword(const QString& text, bool confirm = true) {
  // OnNextModal runs this callback on the next modal dialog, which must be the password box.
  OnNextModal([text, confirm](QWidget* modal) {
    ASSERT_EQ(modal->objectName(), "dlg141");
    auto* box = modal->findChild<QLineEdit*>("1338");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    box->setText(text);
    // Button "1" confirms and "2" cancels.
    modal->findChild<QPushButton*>(confirm ? "1" : "2")->click();
  });
}

// Only the right password, confirmed, toggles teaching mode, and the caption follows the mode.
TEST(TeachingMode, RightAndWrongPassword) {
  Window w;
  std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"m0"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  std::size_t messages = w.ui.messages.size();

  // A wrong password changes nothing and shows no message.
  AnswerPassword("1234");
  w.Cmd(kToggleTeaching)->trigger();
  EXPECT_FALSE(w.app.teachingMode());
  EXPECT_EQ(w.ui.messages.size(), messages);
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));

  // The right password, cancelled, still leaves the mode off.
  AnswerPassword("4069", false);
  w.Cmd(kToggleTeaching)->trigger();
  EXPECT_FALSE(w.app.teachingMode());

  AnswerPassword("4069");
  w.Cmd(kToggleTeaching)->trigger();
  EXPECT_TRUE(w.app.teachingMode());
  // The title keeps the open file under the new caption.
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane(教学版本) - " + path));
  // The result shows both as a message and in the status pane.
  EXPECT_EQ(w.ui.messages.back().text, "密码输入正确，进入教学版本！");
  EXPECT_EQ(w.frame->statusMessage()->text(), "密码输入正确，进入教学版本！");

  // An open in teaching mode carries the suffix.
  w.ui.openFiles.push_back(path);
  // A later open keeps the teaching caption.
  w.Cmd(kOpen)->trigger();
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane(教学版本) - " + path));

  // The same password switches the mode back off.
  AnswerPassword("4069");
  w.Cmd(kToggleTeaching)->trigger();
  EXPECT_FALSE(w.app.teachingMode());
  EXPECT_EQ(w.Title(), QString::fromStdString("Korvane - " + path));
  EXPECT_EQ(w.ui.messages.back().text, "密码输入正确，退出教学版本！");
}

// Completion raises ticked members to the target, skips those already there, and makes the last
// member completed current.
TEST(AreaCompletion, BringsMembersUpToTheTarget) {
  Window w;
  // The second argument is the area count: 5, 15 and 20.
  std::vector<MemberRecord> members = {test::NamedMember("a", 5), test::NamedMember("b", 15),
                                       test::NamedMember("c", 20)};
  w.app.document().ResetMembers(members);
  w.app.SetCurrentMember(2);
  // The ticked members are completed; members other than the current one are asked about.
  w.app.SetTicked(0, true);
  w.app.SetTicked(1, true);
  // One Yes answers the question about ticked members other than the current one.
  w.ui.answers.push_back(MsgAnswer::Yes);

  w.Cmd(kComplete15)->trigger();
  const MemberList& list = w.app.document().members();
  EXPECT_EQ(list.ElementAt(0).areaCount, 15);
  // Member 1 already had 15 areas and is unchanged.
  EXPECT_EQ(list.ElementAt(1).areaCount, 15);
  EXPECT_EQ(list.ElementAt(2).areaCount, 20);
  // Only member 0 was completed, so it becomes current.
  EXPECT_EQ(w.app.document().currentMember(), 0);
  EXPECT_EQ(w.Cell(0, 2), "15");
  EXPECT_TRUE(w.Table()->selectionModel()->isRowSelected(0, {}));
  // Added areas start with zero readings and a negative core strength.
  EXPECT_EQ(list.ElementAt(0).readings[14][0], 0);
  EXPECT_LT(list.ElementAt(0).coreStrength[14], 0.0f);
  EXPECT_TRUE(w.app.document().dataModified());

  w.ui.answers.push_back(MsgAnswer::Yes);
  w.Cmd(kComplete20)->trigger();
  EXPECT_EQ(list.ElementAt(0).areaCount, 20);
  EXPECT_EQ(list.ElementAt(1).areaCount, 20);
  // Both ticked members were completed to 20; the last, member 1, is current.
  EXPECT_EQ(w.app.document().currentMember(), 1);  // the last member completed
}

// Each toggle flips its check mark and its settings field in memory, leaving document data and
// tarn.ini unchanged.
TEST(Toggles, CheckMarksFollowTheSettingsRecordOnly) {
  Window w;
  auto before = ReadBytes(w.dataDir + "tarn.ini");
  QAction* discarded = w.Cmd(kHighlightDiscarded);
  QAction* age = w.Cmd(kAgeCorrection);
  EXPECT_TRUE(discarded->isChecked());  // default 1
  EXPECT_FALSE(age->isChecked());
  discarded->trigger();
  age->trigger();
  EXPECT_FALSE(discarded->isChecked());
  EXPECT_TRUE(age->isChecked());
  EXPECT_EQ(w.app.settings().highlightDiscarded, 0);
  EXPECT_EQ(w.app.settings().ageCorrection, 1);
  // The calculation settings follow the age toggle.
  EXPECT_TRUE(w.app.calc().ageCorrection);
  EXPECT_FALSE(w.app.document().dataModified());
  discarded->trigger();
  EXPECT_TRUE(discarded->isChecked());
  // tarn.ini is still byte-for-byte as at start.
  EXPECT_EQ(ReadBytes(w.dataDir + "tarn.ini"), before);
}

// Both bars start shown; each command hides or shows its bar and keeps its check mark in step.
TEST(Toggles, ToolbarAndStatusBar) {
  Window w;
  EXPECT_TRUE(w.Cmd(kViewToolbar)->isChecked());
  EXPECT_TRUE(w.Cmd(kViewStatusBar)->isChecked());
  w.Cmd(kViewToolbar)->trigger();
  EXPECT_TRUE(w.frame->toolbar()->isHidden());
  EXPECT_FALSE(w.Cmd(kViewToolbar)->isChecked());
  w.Cmd(kViewStatusBar)->trigger();
  EXPECT_TRUE(w.frame->statusBar()->isHidden());
  EXPECT_FALSE(w.Cmd(kViewStatusBar)->isChecked());
  // A second trigger shows the toolbar again.
  w.Cmd(kViewToolbar)->trigger();
  EXPECT_FALSE(w.frame->toolbar()->isHidden());
  EXPECT_TRUE(w.Cmd(kViewToolbar)->isChecked());
}

// The About box, caught as the next modal, must carry the right caption and version and close with
// its one button.
TEST(AboutBox, ShowsTheVersion) {
  Window w;
  QString caption, version;
  OnNextModal([&](QWidget* modal) {
    caption = modal->windowTitle();
    EXPECT_EQ(modal->objectName(), "dlg100");
    // If the label is missing, version stays empty and the check below fails.
    if (auto* label = modal->findChild<QLabel*>("1345")) version = label->text();
    auto* ok = modal->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "确定");
    // Clicking closes the modal so that trigger returns.
    ok->click();
  });
  w.Cmd(kAbout)->trigger();
  EXPECT_EQ(caption, "关于 Korvane");
  EXPECT_EQ(version, "Korvane V1.44 版");
}

}  // namespace
}  // namespace korvane
