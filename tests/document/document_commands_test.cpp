/*
 * Drives the document commands end to end through a fixture that joins an application state, a
 * scripted UI and recorded shell hooks. Each test queues prompt answers and chosen paths in the
 * UI, runs one command, then checks the members, current path, modified flag, window title, status
 * lines, recent list and the bytes on disk. The commands consume the queued answers and file names
 * in the order they ask for them. When a queue runs dry, the UI cancels a chooser or takes a
 * prompt's default button, and several tests rely on that. The free helpers for the title,
 * command-line parsing, writability and load-failure texts are checked with tables of cases.
 */
#include "document/document_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "document/app_state.h"
#include "document/load_message_ui.h"
#include "document/member_edit.h"
#include "document_test_files.h"
#include "settings/password.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::MemberName;
using test::ReadBytes;
using test::RecordingUi;
using test::TempDir;
using test::WriteBytes;
using test::WriteDataFile;

// A run's state with the document commands and recorded shell hooks.
struct Fixture {
  // Resetting to the start member leaves one unnamed, unmodified member, so members() is 1 before
  // any file is opened.
  Fixture() : commands(state, ui, Hooks()) {
    ApplySettingsDefaults(state.settings);  // the default password
    ResetToStartMember(state);
  }
  // The lambdas capture this, so a copied Fixture would still report titles and recent paths into
  // the original.
  ShellHooks Hooks() {
    ShellHooks h;
    h.setTitle = [this](const std::string& t) { titles.push_back(t); };
    h.recentAdd = [this](const std::string& p) { recent.push_back(p); };
    return h;
  }
  // Gives the last title the commands set, or empty when none was set, so tests can compare
  // without checking for emptiness first.
  std::string title() const { return titles.empty() ? std::string() : titles.back(); }
  int members() const { return state.document.members().GetSize(); }
  // Makes one unsaved edit, floor 3 on member 0; the save tests later find that 3 at byte 3000 +
  // 117 of the written file.
  void Modify() {
    EditMember(state, 0, [](MemberRecord& m) { m.floor = 3; });
  }

  TempDir dir;
  AppState state;
  RecordingUi ui;
  std::vector<std::string> titles;
  std::vector<std::string> recent;
  // Declared last because members are built in declaration order, so state, ui, titles and recent
  // all exist when the constructor passes them to commands.
  DocumentCommands commands;
};

// The teaching suffix follows the name with no space, and " - path" is added only when the path is
// non-empty.
TEST(WindowTitle, FollowsModeAndPath) {
  struct Case { bool teaching; const char* path; const char* title; };
  const Case cases[] = {
      {false, "", "Korvane"},
      {true, "", "Korvane(教学版本)"},
      {false, "/d/a.KVRA", "Korvane - /d/a.KVRA"},
      {true, "/d/a.KVRA", "Korvane(教学版本) - /d/a.KVRA"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowTitle(c.teaching, c.path), c.title) << c.path;
}

// Surrounding quotes are removed and the ending is matched without regard to case (.KVRA, .kvra,
// .Kvra); any other ending, an empty line or a bare word gives nullopt.
TEST(CommandLine, NamesADataFileByItsEnding) {
  struct Case { const char* line; std::optional<std::string> path; };
  const Case cases[] = {
      {"/d/a.KVRA", "/d/a.KVRA"},
      {"\"/d/my file.KVRA\"", "/d/my file.KVRA"},
      {"/d/a.kvra", "/d/a.kvra"},
      {"\"/d/a.Kvra\"", "/d/a.Kvra"},
      {"/d/a.txt", std::nullopt},
      {"\"/d/a.txt\"", std::nullopt},
      {"", std::nullopt},
      {"KVR", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DataFileFromCommandLine(c.line), c.path) << c.line;
}

// With no unsaved edit there is no prompt, and one open updates the members, path, title, status,
// recent list and both flags together, leaving the document unmodified.
TEST(OpenDocument, WithoutChangesOpensWithoutPrompt) {
  Fixture f;
  std::string path = f.dir.file("a.KVRA");
  WriteDataFile(path, {"柱1", "柱2"}, "滨江", "张三");
  f.ui.openFiles.push_back(path);

  EXPECT_TRUE(f.commands.OpenDocument());
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(f.members(), 2);
  EXPECT_EQ(MemberName(f.state.document.members().ElementAt(1)), "柱2");
  EXPECT_EQ(f.state.document.currentPath(), path);
  EXPECT_EQ(f.title(), "Korvane - " + path);
  EXPECT_EQ(f.ui.statuses, std::vector<std::string>{path});
  EXPECT_EQ(f.recent, std::vector<std::string>{path});
  EXPECT_TRUE(f.state.fileOpened);
  EXPECT_TRUE(f.state.batchEnabled);
  EXPECT_FALSE(f.state.document.dataModified());
  // The loader hands the personnel names to the print configuration.
  EXPECT_EQ(FieldUtf8(f.state.printConfig.staffCopy[0]), "张三");
}

TEST(OpenDocument, TitleCarriesTeachingSuffix) {
  Fixture f;
  f.state.teachingMode = true;
  std::string path = f.dir.file("a.KVRA");
  WriteDataFile(path, {"柱1"});
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  EXPECT_EQ(f.title(), "Korvane(教学版本) - " + path);
}

// No at the save prompt skips any save chooser and still loads the file, so the edited start
// member is replaced by the file's three.
TEST(OpenDocument, AnswerNoDropsTheChanges) {
  Fixture f;
  std::string path = f.dir.file("a.KVRA");
  WriteDataFile(path, {"柱1", "柱2", "柱3"});
  f.Modify();
  f.ui.answers.push_back(MsgAnswer::No);
  f.ui.openFiles.push_back(path);

  EXPECT_TRUE(f.commands.OpenDocument());
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "文件内容已被修改，是否保存？");
  EXPECT_EQ(f.ui.messages[0].caption, "提示");
  EXPECT_EQ(f.ui.messages[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Question);
  EXPECT_EQ(f.ui.saveDialogs, 0);
  EXPECT_EQ(f.members(), 3);
}

// Cancel returns false before the open chooser is shown, keeping the edit and the single start
// member.
TEST(OpenDocument, CancelStopsBeforeTheFileDialog) {
  Fixture f;
  f.Modify();
  f.ui.answers.push_back(MsgAnswer::Cancel);
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.openDialogs, 0);
  EXPECT_TRUE(f.state.document.dataModified());
  EXPECT_EQ(f.members(), 1);
}

// The first open gives the project a path, so Yes after the second edit saves there directly and
// no save chooser is counted.
TEST(OpenDocument, AnswerYesSavesTheNamedFileWithoutAChooser) {
  Fixture f;
  std::string first = f.dir.file("first.KVRA");
  std::string second = f.dir.file("second.KVRA");
  WriteDataFile(first, {"甲"});
  WriteDataFile(second, {"乙", "丙"});
  f.ui.openFiles.push_back(first);
  ASSERT_TRUE(f.commands.OpenDocument());
  f.Modify();

  f.ui.answers.push_back(MsgAnswer::Yes);
  f.ui.openFiles.push_back(second);
  EXPECT_TRUE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.saveDialogs, 0);
  // The question was the only box: the save is told in the status line, as 保存 tells it.
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_NE(std::find(f.ui.statuses.begin(), f.ui.statuses.end(), "\r\n=>数据保存成功。"), f.ui.statuses.end());
  // The changed member went to the project's own file.
  EXPECT_EQ(ReadBytes(first)[3000 + 117], 3);
  EXPECT_EQ(f.state.document.currentPath(), second);
  EXPECT_EQ(f.members(), 2);
}

// Trace: Yes saves; the chooser gives existing; No refuses to replace it; the chooser gives fresh,
// which is written; then next is opened. That makes two save choosers and leaves existing byte for
// byte as before.
TEST(OpenDocument, AnswerYesOnANewProjectAsksForANameAndBeforeReplacing) {
  Fixture f;
  std::string existing = f.dir.file("existing.KVRA");
  std::string fresh = f.dir.file("fresh.KVRA");
  std::string next = f.dir.file("next.KVRA");
  WriteDataFile(existing, {"旧"});
  WriteDataFile(next, {"乙"});
  const auto existingBytes = ReadBytes(existing);
  f.Modify();
  // 是 at the prompt, the existing file chosen, 否 to replacing it, then a new name.
  f.ui.answers = {MsgAnswer::Yes, MsgAnswer::No};
  f.ui.saveFiles = {existing, fresh};
  f.ui.openFiles.push_back(next);
  EXPECT_TRUE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.saveDialogs, 2);
  ASSERT_GE(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[1].text, "“existing.KVRA” 已存在。\n要替换它吗？");
  EXPECT_EQ(f.ui.messages[1].buttons, MsgButtons::YesNo);
  EXPECT_EQ(f.ui.messages[1].defaultAnswer, MsgAnswer::No);
  EXPECT_EQ(ReadBytes(existing), existingBytes);
  ASSERT_EQ(ReadBytes(fresh).size(), 3000u + 4044u);
  EXPECT_EQ(ReadBytes(fresh)[3000 + 117], 3);
  EXPECT_EQ(f.state.document.currentPath(), next);
}

// Yes with no queued save path cancels the chooser, so the open stops without showing its own
// chooser.
TEST(OpenDocument, CancelledSaveDialogInThePromptStops) {
  Fixture f;
  f.Modify();
  f.ui.answers.push_back(MsgAnswer::Yes);
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.openDialogs, 0);
  EXPECT_TRUE(f.state.document.dataModified());
}

// A path inside a missing folder makes the write fail; the second message starts with 保存失败 and the
// open goes no further.
TEST(OpenDocument, FailedSaveInThePromptStopsAndKeepsTheChanges) {
  Fixture f;
  f.Modify();
  f.ui.answers.push_back(MsgAnswer::Yes);
  f.ui.saveFiles.push_back(f.dir.file("missing-folder/x.KVRA"));
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.openDialogs, 0);
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[1].text.rfind("保存失败", 0), 0u) << f.ui.messages[1].text;
  EXPECT_TRUE(f.state.document.dataModified());
}

// The bad file is 3000 bytes of 'x'. After it fails, the members, path, title, recent list and a
// cleared batchEnabled all keep their earlier values.
TEST(OpenDocument, FailedLoadLeavesDocumentPathTitleAndFlags) {
  Fixture f;
  std::string good = f.dir.file("good.KVRA");
  std::string bad = f.dir.file("bad.KVRA");
  WriteDataFile(good, {"甲", "乙"});
  WriteBytes(bad, std::vector<char>(3000, 'x'));
  f.ui.openFiles.push_back(good);
  ASSERT_TRUE(f.commands.OpenDocument());
  // The flag is cleared by hand so the last check can show that a failed load does not set it.
  f.state.batchEnabled = false;  // as if only the command line had opened it
  f.titles.clear();
  f.recent.clear();

  f.ui.openFiles.push_back(bad);
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.messages.back().text, "读取文件错误。");
  EXPECT_EQ(f.members(), 2);
  EXPECT_EQ(f.state.document.currentPath(), good);
  EXPECT_TRUE(f.titles.empty());
  EXPECT_TRUE(f.recent.empty());
  EXPECT_FALSE(f.state.batchEnabled);
}

// OpenRecent takes its path directly, with no open chooser, yet still asks about unsaved changes
// and then records the path and enables batch work.
TEST(OpenRecent, PromptsThenOpens) {
  Fixture f;
  std::string path = f.dir.file("r.KVRA");
  WriteDataFile(path, {"甲"});
  f.Modify();
  f.ui.answers.push_back(MsgAnswer::No);
  EXPECT_TRUE(f.commands.OpenRecent(path));
  EXPECT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.state.document.currentPath(), path);
  EXPECT_EQ(f.recent, std::vector<std::string>{path});
  EXPECT_TRUE(f.state.batchEnabled);
}

// Each case builds a new Fixture and empties the members first, so a member count of 1 proves
// OpenAtStartup put the start member back itself. The 10-byte file of zeros, a .txt path and an
// empty line all end that way.
TEST(OpenAtStartup, CommandLineFileOrStartMember) {
  TempDir dir;
  std::string path = dir.file("cmd.kvra");
  WriteDataFile(path, {"甲", "乙", "丙"});
  std::string bad = dir.file("bad.KVRA");
  WriteBytes(bad, std::vector<char>(10, 0));
  struct Case { std::string line; int members; std::string title; bool opened; };
  const Case cases[] = {
      {"\"" + path + "\"", 3, "Korvane - " + path, true},
      {path, 3, "Korvane - " + path, true},
      {dir.file("notes.txt"), 1, "Korvane", false},
      {"", 1, "Korvane", false},
      {bad, 1, "Korvane", false},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.state.document.ResetMembers({});
    f.commands.OpenAtStartup(c.line);
    EXPECT_EQ(f.members(), c.members) << c.line;
    EXPECT_EQ(f.title(), c.title) << c.line;
    EXPECT_EQ(f.state.fileOpened, c.opened) << c.line;
    // A file opened at start-up counts as opened: 计算批构件 is offered for it.
    EXPECT_EQ(f.state.batchEnabled, c.opened) << c.line;
    if (c.members == 1) {
      const MemberRecord& m = f.state.document.members().ElementAt(0);
      EXPECT_EQ(MemberName(m), "构件1");
      EXPECT_EQ(m.areaCount, 1);
      EXPECT_EQ(FieldText(m.shortName), "");
    }
  }
}

// An unnamed project asks once for a name; the written file is checked against its full size, so a
// short write fails the check.
TEST(SaveDocument, NewDocumentAsksForANameAndKeepsIt) {
  Fixture f;
  f.Modify();
  std::string path = f.dir.file("new.KVRA");
  f.ui.saveFiles.push_back(path);
  EXPECT_TRUE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
  EXPECT_EQ(f.state.document.currentPath(), path);
  EXPECT_FALSE(f.state.document.dataModified());
  EXPECT_EQ(f.ui.statuses, std::vector<std::string>{"\r\n=>数据保存成功。"});
  EXPECT_EQ(ReadBytes(path).size(), 3000u + 4044u);
  EXPECT_EQ(f.recent, std::vector<std::string>{path});

  // The next save writes there without asking.
  f.Modify();
  EXPECT_TRUE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
  EXPECT_FALSE(f.state.document.dataModified());
}

// With no queued path the chooser is cancelled: false, no status line, and the edit is still
// pending.
TEST(SaveDocument, CancelledDialogKeepsModifiedAndShowsNothing) {
  Fixture f;
  f.Modify();
  EXPECT_FALSE(f.commands.SaveDocument());
  EXPECT_TRUE(f.state.document.dataModified());
  EXPECT_TRUE(f.ui.statuses.empty());
}

// Only an existing regular file passes; a missing file, a directory and an empty path are all
// refused.
TEST(CanOpenForWriting, OnlyExistingWritableFiles) {
  TempDir dir;
  std::string file = dir.file("a.KVRA");
  WriteBytes(file, std::vector<char>(10, 0));
  EXPECT_TRUE(CanOpenForWriting(file));
  EXPECT_FALSE(CanOpenForWriting(dir.file("missing.KVRA")));
  EXPECT_FALSE(CanOpenForWriting(dir.path().string()));
  EXPECT_FALSE(CanOpenForWriting(""));
}

// The opened file is deleted before saving, so Save asks for a new name instead of writing the old
// path again, and the old path stays absent.
TEST(SaveDocument, MissingFileAsksForAName) {
  Fixture f;
  std::string path = f.dir.file("gone.KVRA");
  WriteDataFile(path, {"甲"});
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  std::filesystem::remove(path);
  f.Modify();
  std::string other = f.dir.file("other.KVRA");
  f.ui.saveFiles.push_back(other);
  EXPECT_TRUE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
  EXPECT_EQ(f.state.document.currentPath(), other);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The failure text must start with 保存失败： and carry more after it; the project stays unnamed and
// modified, with no status line.
TEST(SaveDocument, FailedWriteIsReportedAndKeepsModified) {
  Fixture f;
  f.Modify();
  f.ui.saveFiles.push_back(f.dir.file("no-such-folder/x.KVRA"));
  EXPECT_FALSE(f.commands.SaveDocument());
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text.rfind("保存失败：", 0), 0u) << f.ui.messages[0].text;
  EXPECT_GT(f.ui.messages[0].text.size(), std::string("保存失败：").size());
  EXPECT_EQ(f.ui.messages[0].icon, MsgIcon::Warning);
  EXPECT_TRUE(f.state.document.dataModified());
  EXPECT_TRUE(f.ui.statuses.empty());
  EXPECT_EQ(f.state.document.currentPath(), "");
}

// The chooser starts at the current file. Afterwards the path and title follow the copy, the
// original keeps its bytes, and a later Save writes the copy directly (floor 7 becomes byte 7).
TEST(SaveDocumentAs, WorksOnTheNewFileAfterwards) {
  Fixture f;
  std::string path = f.dir.file("a.KVRA");
  WriteDataFile(path, {"甲"});
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  auto original = ReadBytes(path);
  f.Modify();
  std::string copy = f.dir.file("copy.KVRA");
  f.ui.saveFiles.push_back(copy);
  EXPECT_TRUE(f.commands.SaveDocumentAs());
  EXPECT_EQ(f.ui.lastSaveOptions.initialPath, path);
  EXPECT_EQ(f.state.document.currentPath(), copy);
  EXPECT_EQ(f.title(), "Korvane - " + copy);
  EXPECT_FALSE(f.state.document.dataModified());
  EXPECT_EQ(ReadBytes(copy)[3000 + 117], 3);
  EXPECT_EQ(ReadBytes(path), original);
  // The new file joins the recent files, after the one opened.
  EXPECT_EQ(f.recent, (std::vector<std::string>{path, copy}));
  // Save (Ctrl+S) now writes the new file, without a chooser; the old one stays as it was.
  EditMember(f.state, 0, [](MemberRecord& m) { m.floor = 7; });
  EXPECT_TRUE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
  EXPECT_EQ(ReadBytes(copy)[3000 + 117], 7);
  EXPECT_EQ(ReadBytes(path), original);
}

// Yes replaces the target after one chooser. No reopens the chooser, which finds no queued path
// and cancels, so the call returns false and the project stays unnamed and modified.
TEST(SaveDocumentAs, AnExistingFileIsReplacedOnlyAfterYes) {
  struct Case { MsgAnswer answer; bool replaced; int choosers; };
  const Case cases[] = {{MsgAnswer::Yes, true, 1}, {MsgAnswer::No, false, 2}};
  for (const auto& c : cases) {
    Fixture f;
    std::string target = f.dir.file("target.KVRA");
    WriteDataFile(target, {"别人的", "构件"});
    const auto before = ReadBytes(target);
    f.Modify();
    f.ui.answers = {c.answer};
    f.ui.saveFiles = {target};  // after 否 the second chooser is cancelled
    EXPECT_EQ(f.commands.SaveDocumentAs(), c.replaced);
    EXPECT_EQ(f.ui.saveDialogs, c.choosers);
    ASSERT_FALSE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.messages[0].text, "“target.KVRA” 已存在。\n要替换它吗？");
    EXPECT_EQ(f.ui.messages[0].caption, "确认另存为");
    if (c.replaced) {
      EXPECT_EQ(ReadBytes(target).size(), 3000u + 4044u);
      EXPECT_EQ(f.state.document.currentPath(), target);
    } else {
      EXPECT_EQ(ReadBytes(target), before);
      EXPECT_EQ(f.state.document.currentPath(), "");
      EXPECT_TRUE(f.state.document.dataModified());
    }
  }
}

// Save on an unnamed project and Save As both end with the chosen path in the title.
TEST(SaveDocumentAs, ANewProjectTakesTheNameInItsTitle) {
  for (bool viaSave : {false, true}) {
    Fixture f;
    f.Modify();
    std::string path = f.dir.file("named.KVRA");
    f.ui.saveFiles.push_back(path);
    EXPECT_TRUE(viaSave ? f.commands.SaveDocument() : f.commands.SaveDocumentAs());
    EXPECT_EQ(f.title(), "Korvane - " + path) << viaSave;
    EXPECT_EQ(f.state.document.currentPath(), path);
  }
}

// The hook stands in for the staff dialog by writing one name into the document. An unnamed
// project keeps the change in memory, marks it modified and says in the status line that the names
// are saved with the project.
TEST(EditStaff, ANewProjectKeepsTheNamesWithoutAskingForAFile) {
  Fixture f;
  f.commands.hooks().staffDialog = [&f] {
    (void)SetFieldUtf8(f.state.document.staff().slot[kTester1], "李四");
  };
  f.commands.EditStaff();
  EXPECT_EQ(f.ui.saveDialogs, 0);
  EXPECT_EQ(f.state.document.currentPath(), "");
  EXPECT_TRUE(f.state.document.dataModified());
  ASSERT_EQ(f.ui.statuses.size(), 1u);
  EXPECT_NE(f.ui.statuses[0].find("保存工程时一并保存"), std::string::npos);
  // The names reach the file with the project's first save.
  std::string path = f.dir.file("s.KVRA");
  f.ui.saveFiles.push_back(path);
  ASSERT_TRUE(f.commands.SaveDocument());
  auto saved = ReadMemberFileContent(path);
  ASSERT_TRUE(saved);
  EXPECT_EQ(FieldUtf8(saved->staff.slot[kTester1]), "李四");
}

// A non-empty name counts as a change, which shows kMsgStaffUnsaved. Cancel (nullptr) and an empty
// entry show nothing. In every case the file on disk stays as it was.
TEST(EditStaff, ANamedProjectIsNotWrittenByTheDialog) {
  struct Case {
    const char* what;
    const char* typed;  // what the dialog leaves in 检测人; nullptr: 取消/Esc
  } cases[] = {{"确定 with a change", "李四"}, {"取消", nullptr}, {"确定 without a change", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    int shown = 0;
    f.commands.hooks().staffDialog = [&] {
      ++shown;
      if (c.typed) (void)SetFieldUtf8(f.state.document.staff().slot[kTester1], c.typed);
    };
    std::string path = f.dir.file("s.KVRA");
    WriteDataFile(path, {"甲"});
    f.ui.openFiles.push_back(path);
    ASSERT_TRUE(f.commands.OpenDocument());
    const auto onDisk = ReadBytes(path);
    f.Modify();  // another edit of the window, not saved either
    const bool wasModified = f.state.document.dataModified();
    f.commands.EditStaff();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(f.ui.saveDialogs, 0);
    EXPECT_EQ(ReadBytes(path), onDisk) << "the dialog wrote the project";
    EXPECT_EQ(f.state.document.dataModified(), wasModified);
    EXPECT_EQ(f.state.document.currentPath(), path);
    // Only a non-null, non-empty entry counts as changed.
    const bool changed = c.typed && *c.typed;
    EXPECT_EQ(f.ui.statuses.size() > 0 && f.ui.statuses.back() == kMsgStaffUnsaved, changed);
    if (changed) {
      // The names and the other edit reach the file with 保存.
      ASSERT_TRUE(f.commands.SaveDocument());
      auto saved = ReadMemberFileContent(path);
      ASSERT_TRUE(saved);
      EXPECT_EQ(FieldUtf8(saved->staff.slot[kTester1]), c.typed);
    }
  }
}

// The defaults hold a third name, so the seen list proves the dialog always starts from the open
// project. The hook appends 改 to show that the returned info is stored.
TEST(EditProjectInfo, ShowsTheOpenProjectNeverTheDefaultsOrAnotherProject) {
  Fixture f;
  (void)SetFieldUtf8(f.state.printConfig.projectDefaults.projectName, "上次的工程");
  std::string a = f.dir.file("a.KVRA");
  std::string b = f.dir.file("b.KVRA");
  WriteDataFile(a, {"甲"}, "甲工程");
  WriteDataFile(b, {"乙"}, "乙工程");
  std::vector<std::string> seen;
  f.commands.hooks().projectDialog = [&seen](const ProjectInfo& start) -> std::optional<ProjectInfo> {
    seen.push_back(FieldUtf8(start.projectName));
    ProjectInfo entered = start;
    (void)SetFieldUtf8(entered.projectName, seen.back() + "改");
    return entered;
  };
  f.ui.openFiles.push_back(a);
  ASSERT_TRUE(f.commands.OpenDocument());
  f.commands.EditProjectInfo();
  EXPECT_EQ(FieldUtf8(f.state.document.project().projectName), "甲工程改");
  // No is queued because the first edit left the project modified, and the open prompts before
  // replacing it.
  f.ui.answers = {MsgAnswer::No};
  f.ui.openFiles.push_back(b);
  ASSERT_TRUE(f.commands.OpenDocument());
  f.commands.EditProjectInfo();
  EXPECT_EQ(seen, (std::vector<std::string>{"甲工程", "乙工程"}));
  EXPECT_EQ(FieldUtf8(f.state.document.project().projectName), "乙工程改");
}

// Only a new, empty project is seeded from the print defaults. Returning them unchanged is still
// an edit, because they differ from the empty project.
TEST(EditProjectInfo, OnlyANewEmptyProjectStartsFromTheDefaults) {
  Fixture f;
  (void)SetFieldUtf8(f.state.printConfig.projectDefaults.projectName, "默认工程");
  std::string seen;
  f.commands.hooks().projectDialog = [&seen](const ProjectInfo& start) -> std::optional<ProjectInfo> {
    seen = FieldUtf8(start.projectName);
    return start;
  };
  f.commands.EditProjectInfo();
  EXPECT_EQ(seen, "默认工程");
  // Taking the defaults is an edit of the new project.
  EXPECT_EQ(FieldUtf8(f.state.document.project().projectName), "默认工程");
  EXPECT_TRUE(f.state.document.dataModified());

  // 确定 without a change, or 取消, is no edit.
  f.state.document.SetModified(false);
  f.commands.EditProjectInfo();
  EXPECT_FALSE(f.state.document.dataModified());
  f.commands.hooks().projectDialog = [](const ProjectInfo&) { return std::optional<ProjectInfo>(); };
  f.commands.EditProjectInfo();
  EXPECT_FALSE(f.state.document.dataModified());

  // A file whose project information is empty shows it empty.
  std::string path = f.dir.file("empty.KVRA");
  WriteDataFile(path, {"甲"}, "");
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  f.commands.hooks().projectDialog = [&seen](const ProjectInfo& start) -> std::optional<ProjectInfo> {
    seen = FieldUtf8(start.projectName);
    return std::nullopt;
  };
  f.commands.EditProjectInfo();
  EXPECT_EQ(seen, "");
}

// "4069" is accepted under the default settings, and each correct entry flips the mode, retitles
// the window and reports the change both in a box and in the status line.
TEST(ToggleTeachingMode, RightPasswordSwitchesBothWays) {
  Fixture f;
  f.commands.hooks().passwordDialog = [] { return std::optional<std::string>("4069"); };
  EXPECT_TRUE(f.commands.ToggleTeachingMode());
  EXPECT_TRUE(f.state.teachingMode);
  EXPECT_EQ(f.title(), "Korvane(教学版本)");
  EXPECT_EQ(f.ui.statuses.back(), "密码输入正确，进入教学版本！");
  EXPECT_EQ(f.ui.messages.back().text, "密码输入正确，进入教学版本！");

  EXPECT_TRUE(f.commands.ToggleTeachingMode());
  EXPECT_FALSE(f.state.teachingMode);
  EXPECT_EQ(f.title(), "Korvane");
  EXPECT_EQ(f.ui.messages.back().text, "密码输入正确，退出教学版本！");
}

TEST(ToggleTeachingMode, TheTitleKeepsTheOpenFile) {
  Fixture f;
  std::string path = f.dir.file("工程.KVRA");
  WriteDataFile(path, {"甲"});
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  f.commands.hooks().passwordDialog = [] { return std::optional<std::string>("4069"); };
  ASSERT_TRUE(f.commands.ToggleTeachingMode());
  EXPECT_EQ(f.title(), "Korvane(教学版本) - " + path);
  ASSERT_TRUE(f.commands.ToggleTeachingMode());
  EXPECT_EQ(f.title(), "Korvane - " + path);
}

// Close misses ("4068", "40690"), an empty string and a cancelled dialog are all refused and leave
// no message, status or title behind.
TEST(ToggleTeachingMode, WrongOrCancelledPasswordChangesNothing) {
  Fixture f;
  for (std::optional<std::string> entered :
       {std::optional<std::string>("4068"), std::optional<std::string>(""),
        std::optional<std::string>("40690"), std::optional<std::string>()}) {
    f.commands.hooks().passwordDialog = [entered] { return entered; };
    EXPECT_FALSE(f.commands.ToggleTeachingMode());
    EXPECT_FALSE(f.state.teachingMode);
  }
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_TRUE(f.ui.statuses.empty());
  EXPECT_TRUE(f.titles.empty());
}

// Both the save prompt and the close prompt use Yes as the default button and a question icon.
TEST(SavePrompts, YesIsTheDefaultButtonOfEveryPrompt) {
  Fixture f;
  f.Modify();
  f.ui.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(f.commands.PromptSaveChanges());
  f.ui.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(f.commands.ConfirmClose());
  ASSERT_EQ(f.ui.messages.size(), 2u);
  for (const auto& m : f.ui.messages) {
    EXPECT_EQ(m.defaultAnswer, MsgAnswer::Yes) << m.text;
    EXPECT_EQ(m.icon, MsgIcon::Question) << m.text;
  }
}

// Cancel at the prompt changes nothing and fires no documentReplaced; No resets to the start state
// and fires it once.
TEST(NewDocument, StartsAnEmptyProjectAfterThePrompt) {
  Fixture f;
  std::string path = f.dir.file("n.KVRA");
  WriteDataFile(path, {"甲", "乙"}, "某工程", "张三");
  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  int replaced = 0;
  f.commands.hooks().documentReplaced = [&replaced] { ++replaced; };
  f.Modify();
  // Cancel at the prompt keeps everything.
  f.ui.answers = {MsgAnswer::Cancel};
  EXPECT_FALSE(f.commands.NewDocument());
  EXPECT_EQ(f.members(), 2);
  EXPECT_EQ(replaced, 0);
  // No: the empty project of a start without a file.
  f.ui.answers = {MsgAnswer::No};
  EXPECT_TRUE(f.commands.NewDocument());
  ASSERT_EQ(f.members(), 1);
  EXPECT_EQ(MemberName(f.state.document.members().ElementAt(0)), "构件1");
  EXPECT_EQ(f.state.document.members().ElementAt(0).areaCount, 1);
  // Its one area is not measured until a depth is typed: no 0.00 mm that counts as measured.
  EXPECT_EQ(f.state.document.members().ElementAt(0).areaCarbonation[0], -1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(f.state.document.members().ElementAt(0).carbonationReadings[0][k], -1);
  EXPECT_LT(f.state.document.members().ElementAt(0).meanCarbonation, 0.0f);
  EXPECT_EQ(f.state.document.currentPath(), "");
  EXPECT_FALSE(f.state.document.dataModified());
  EXPECT_EQ(FieldText(f.state.document.project().projectName), "");
  EXPECT_EQ(FieldText(f.state.document.staff().slot[kTester1]), "");
  EXPECT_EQ(f.title(), "Korvane");
  EXPECT_EQ(replaced, 1);
  // The file on disk is untouched, and a later save asks for a name.
  EXPECT_EQ(ReadBytes(path)[3000 + 117], 0);
  f.Modify();
  // No queued path, so the chooser is cancelled and Save returns false.
  EXPECT_FALSE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
}

// In each case the message keeps the loader text through its first 。. The rest becomes 原因, with
// parentheses or a leading line break removed, unless it is the file's path, which is dropped. 文件
// shows only the file name.
TEST(LoadFailure, TheMessageKeepsItsTextAndNamesFileAndReason) {
  struct Case { const char* loaderText; const char* message; const char* detail; };
  const Case cases[] = {
      {"读取文件错误。", "读取文件错误。", "文件：x.KVRA"},
      {"读取文件错误。文件太短", "读取文件错误。", "文件：x.KVRA\n原因：文件太短"},
      {"读取文件错误。（不是回弹仪数据文件）", "读取文件错误。", "文件：x.KVRA\n原因：不是回弹仪数据文件"},
      {"读取文件错误。\n无法读取：权限不够", "读取文件错误。", "文件：x.KVRA\n原因：无法读取：权限不够"},
      {"读取文件错误，请检查是否已在别处打开。/d/x.KVRA", "读取文件错误，请检查是否已在别处打开。",
       "文件：x.KVRA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadFailureMessage(c.loaderText), c.message) << c.loaderText;
    EXPECT_EQ(LoadFailureDetail(c.loaderText, "/d/x.KVRA"), c.detail) << c.loaderText;
  }
  // Other messages pass unchanged.
  EXPECT_EQ(LoadFailureDetail("保存失败", "/d/x.KVRA"), "");
}

// An empty file and 4000 bytes of 'a' both fail to load, and the detail starts with the file's
// name.
TEST(LoadFailure, OpeningABadFileShowsWhichFile) {
  Fixture f;
  std::string empty = f.dir.file("空文件.KVRA");
  WriteBytes(empty, std::vector<char>{});
  std::string text = f.dir.file("notes.KVRA");
  WriteBytes(text, std::vector<char>(4000, 'a'));
  for (const std::string& path : {empty, text}) {
    f.ui.messages.clear();
    f.ui.openFiles.push_back(path);
    EXPECT_FALSE(f.commands.OpenDocument()) << path;
    ASSERT_EQ(f.ui.messages.size(), 1u) << path;
    EXPECT_EQ(f.ui.messages[0].text, "读取文件错误。") << path;
    std::string name = std::filesystem::path(path).filename().string();
    EXPECT_EQ(f.ui.messages[0].detail.rfind("文件：" + name, 0), 0u) << f.ui.messages[0].detail;
  }
}

TEST(ConfirmClose, Answers) {
  // Without changes the process ends at once, without a question.
  {
    Fixture f;
    EXPECT_TRUE(f.commands.ConfirmClose());
    EXPECT_TRUE(f.ui.messages.empty());
  }
  // Cancel keeps running; No ends without saving.
  {
    Fixture f;
    f.Modify();
    f.ui.answers = {MsgAnswer::Cancel, MsgAnswer::No};
    EXPECT_FALSE(f.commands.ConfirmClose());
    EXPECT_TRUE(f.commands.ConfirmClose());
    EXPECT_EQ(f.ui.messages[0].text, "当前数据已修改，是否保存?");
    EXPECT_EQ(f.ui.saveDialogs, 0);
  }
  // Enter takes the default button, Yes: the changes are saved, not thrown away.
  {
    Fixture f;
    std::string path = f.dir.file("enter.KVRA");
    WriteDataFile(path, {"甲"});
    f.ui.openFiles.push_back(path);
    ASSERT_TRUE(f.commands.OpenDocument());
    f.Modify();
    // No answer is queued, so the prompt takes its default Yes and the edit is saved to the open
    // file.
    EXPECT_TRUE(f.commands.ConfirmClose());  // no scripted answer: the default button
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].defaultAnswer, MsgAnswer::Yes);
    EXPECT_EQ(f.ui.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ReadBytes(path)[3000 + 117], 3);
  }
  // Yes with a writable file saves to it.
  {
    Fixture f;
    std::string path = f.dir.file("c.KVRA");
    WriteDataFile(path, {"甲"});
    f.ui.openFiles.push_back(path);
    ASSERT_TRUE(f.commands.OpenDocument());
    f.Modify();
    f.ui.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(f.commands.ConfirmClose());
    EXPECT_EQ(ReadBytes(path)[3000 + 117], 3);
    EXPECT_EQ(f.ui.statuses.back(), "\r\n=>数据保存成功。");
    EXPECT_FALSE(f.state.document.dataModified());
  }
  // Yes without a file asks; cancelling the dialog keeps running, so the changes the user
  // wanted saved are not thrown away.
  {
    Fixture f;
    f.Modify();
    f.ui.answers = {MsgAnswer::Yes};
    EXPECT_FALSE(f.commands.ConfirmClose());
    EXPECT_EQ(f.ui.saveDialogs, 1);
    EXPECT_TRUE(f.state.document.dataModified());
  }
  // Yes whose save fails keeps the application running.
  {
    Fixture f;
    f.Modify();
    f.ui.answers = {MsgAnswer::Yes};
    // The folder does not exist, so the save fails and closing is refused with the edit still
    // pending.
    f.ui.saveFiles.push_back(f.dir.file("none/x.KVRA"));
    EXPECT_FALSE(f.commands.ConfirmClose());
    EXPECT_TRUE(f.state.document.dataModified());
  }
}

}  // namespace
}  // namespace korvane
