// The main window at its edges: the recent-file list kept across a start with a file, a
// document without members, renaming while the document is replaced.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/command_ids.h"
#include "document/document_test_files.h"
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
  WriteDataFile(path, names);
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.FocusList();
}

// Selects every row and deletes them with the prompt answered OK.
void DeleteAllRows(test::Window& w) {
  w.Table()->selectAll();
  w.ui.answers.push_back(MsgAnswer::Ok);
  w.Cmd(kDeleteMembers)->trigger();
}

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
  for (int id : {kComplete10, kComplete15, kComplete20, kAgeCorrection, kAgeCorrection,
                 kHighlightDiscarded, kHighlightDiscarded}) {
    w.frame->RunCommand(id);
  }
  w.frame->SetActivePane(CMainFrame::kReadingsGrid);
  for (int id : {kAddArea, kDeleteArea, kAdd5Areas}) w.frame->RunCommand(id);
  w.frame->SetActivePane(CMainFrame::kMemberPanel);
  w.frame->RunCommand(kBatchEvaluate);
  for (int pane = 0; pane < 4; ++pane) w.frame->FocusNextPane(1);
  QApplication::processEvents();
  EXPECT_EQ(w.app.document().members().GetSize(), 0);

  // Saved, the file holds the header only and opens again as an empty document.
  w.Cmd(kSave)->trigger();
  EXPECT_EQ(ReadBytes(path).size(), 3000u);
  EXPECT_FALSE(w.app.document().dataModified());
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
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

TEST(RecentFiles, StartWithAFileKeepsTheEarlierEntries) {
  test::TempDir dir;
  std::string data = dir.path().string() + "/";
  std::string start = dir.file("start.KVRA");
  std::string older = dir.file("older.KVRA");
  WriteDataFile(start, {"甲"});
  // The data folder of a previous run remembers two files.
  {
    std::ofstream ini(data + "MruFile.ini");
    ini << "[Mru File]\nFileNum=2\n1=" << older << "\n2=/elsewhere/b.KVRA\n3=\n4=\n";
  }
  Application app;
  test::RecordingUi ui;
  app.SetDialogPort(&ui);
  LoadStartupState(app, AppPaths{std::string(KORVANE_BIN_DIR) + "/", data});
  CMainFrame frame(app);
  FinishStartup(app, frame, "\"" + start + "\"");

  QStringList texts;
  for (QAction* a : frame.recentMenu()->actions()) texts << a->text();
  EXPECT_EQ(texts.join('|').toStdString(), start + "|" + older + "|/elsewhere/b.KVRA|清除最近文件");
  std::ifstream in(data + "MruFile.ini");
  std::string ini((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(ini.find("FileNum=3"), std::string::npos) << ini;
  EXPECT_NE(ini.find("2=" + older), std::string::npos) << ini;
}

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
  w.Cmd(kRecent1 + 1)->trigger();
  ASSERT_EQ(w.app.document().currentPath(), b);
  w.Table()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  w.List()->FinishRename();

  EXPECT_FALSE(w.NameEditor()->isVisible());
  EXPECT_EQ(MemberName(w.app.document().members().ElementAt(1)), "b1");
  EXPECT_EQ(w.Cell(1, 1).toStdString(), "b1");
  EXPECT_FALSE(w.app.document().dataModified());
}

}  // namespace
}  // namespace korvane
