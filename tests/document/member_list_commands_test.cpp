/*
 * Runs the member list commands against a document opened from a temporary data file: importing
 * another file's members, saving ticked members to a new file, deleting, renaming and completing
 * test areas. Opened writes the file and reads it into an AppState through DocumentCommands' load
 * hooks and a RecordingUi. The file paths and answers queued on that RecordingUi are what the
 * dialogs return, and its messages and statuses are checked afterwards. File sizes are a 3000-byte
 * header plus 4044 bytes per member.
 */
#include "document/member_list_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/area_completion.h"
#include "document/document_commands.h"
#include "document/member_edit.h"
#include "document/project_lock.h"
#include "document_test_files.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::MemberName;
using test::NamedMember;
using test::ReadBytes;
using test::RecordingUi;
using test::TempDir;
using test::WriteDataFile;

// A document opened from a file of the given members.
struct Opened {
  explicit Opened(const std::vector<std::string>& names, const std::string& project = "工程") {
    path = dir.file("doc.KVRA");
    WriteDataFile(path, names, project);
    EXPECT_TRUE(state.document.ReadMemberFile(path, false, ui, commands.loadHooks()));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& m : state.document.members()) names.push_back(MemberName(m));
    return names;
  }
  TempDir dir;
  std::string path;
  AppState state;
  RecordingUi ui;
  // commands is declared after state and ui because members are built in declaration order and it
  // is constructed from both.
  DocumentCommands commands{state, ui, {}};
};

// The imported members go to the end of the list even though member 1 is current. The project name
// comes from the imported file, while the path and current member stay.
TEST(ImportMemberFile, AppendsToTheDocumentAndWritesNothingUntilSaved) {
  Opened d({"a", "b", "c"}, "甲");
  std::string other = d.dir.file("other.KVRA");
  WriteDataFile(other, {"x", "y"}, "乙");
  const auto before = ReadBytes(d.path);
  d.state.document.SetCurrent(1);
  d.ui.openFiles.push_back(other);

  EXPECT_TRUE(ImportMemberFile(d.state, d.ui, d.commands.loadHooks()));
  EXPECT_EQ(d.Names(), std::vector<std::string>({"a", "b", "c", "x", "y"}));
  // The project's file is as it was: the import is an edit waiting for 保存.
  EXPECT_EQ(ReadBytes(d.path), before);
  EXPECT_TRUE(d.state.document.dataModified());
  EXPECT_EQ(FieldUtf8(d.state.document.project().projectName), "乙");
  EXPECT_EQ(d.state.document.currentPath(), d.path);
  EXPECT_EQ(d.state.document.currentMember(), 1);
  ASSERT_TRUE(d.commands.SaveDocument());
  // That is a 3000-byte header and five 4044-byte records.
  EXPECT_EQ(ReadBytes(d.path).size(), 3000u + 5 * 4044u);
  EXPECT_FALSE(d.state.document.dataModified());
}

// With no file queued the chooser is cancelled. A 100-byte file of 'x' is reported and leaves the
// members and the file as they were.
TEST(ImportMemberFile, CancelledOrBrokenFileChangesNothing) {
  Opened d({"a"});
  EXPECT_FALSE(ImportMemberFile(d.state, d.ui, d.commands.loadHooks()));
  std::string bad = d.dir.file("bad.KVRA");
  test::WriteBytes(bad, std::vector<char>(100, 'x'));
  d.ui.openFiles.push_back(bad);
  EXPECT_FALSE(ImportMemberFile(d.state, d.ui, d.commands.loadHooks()));
  EXPECT_EQ(d.ui.messages.back().text, "读取文件错误。");
  EXPECT_EQ(d.Names(), std::vector<std::string>({"a"}));
  EXPECT_EQ(ReadBytes(d.path).size(), 3000u + 4044u);
}

// Import only appends to the document, so it neither reports the missing file nor writes it back.
TEST(ImportMemberFile, AProjectWhoseFileIsGoneStillTakesTheMembersWithoutWritingIt) {
  Opened d({"a"});
  std::string other = d.dir.file("other.KVRA");
  WriteDataFile(other, {"x"});
  std::filesystem::remove(d.path);  // the open project's file is gone
  d.ui.openFiles.push_back(other);
  EXPECT_TRUE(ImportMemberFile(d.state, d.ui, d.commands.loadHooks()));
  EXPECT_TRUE(d.ui.messages.empty());
  EXPECT_EQ(d.Names(), std::vector<std::string>({"a", "x"}));
  EXPECT_FALSE(std::filesystem::exists(d.path));
}

// The steps share one document and ui; each call takes the next queued save path and answer.
TEST(SaveTickedMembers, Cases) {
  Opened d({"a", "b", "c", "d"});
  d.state.document.SetModified(true);
  // Nothing ticked.
  EXPECT_FALSE(SaveTickedMembers(d.state, d.ui, {}));
  EXPECT_EQ(d.ui.messages.back().text, "请选择要保存的构件！");
  EXPECT_EQ(d.ui.messages.back().icon, MsgIcon::Information);
  EXPECT_EQ(d.ui.saveDialogs, 0);
  // The current file as target is refused.
  const int ticked[] = {1, 3};
  d.ui.saveFiles.push_back(d.path);
  EXPECT_FALSE(SaveTickedMembers(d.state, d.ui, ticked));
  EXPECT_EQ(d.ui.statuses.back(), "\r\n=>保存失败，请使用其他文件名！");
  EXPECT_EQ(ReadBytes(d.path).size(), 3000u + 4 * 4044u);
  // A file that cannot be created is reported.
  d.ui.saveFiles.push_back(d.dir.file("none/x.KVRA"));
  EXPECT_FALSE(SaveTickedMembers(d.state, d.ui, ticked));
  EXPECT_EQ(d.ui.messages.back().text.rfind("保存失败：", 0), 0u);
  // A new file gets the header and the ticked members in list order.
  std::string target = d.dir.file("sel.KVRA");
  d.ui.saveFiles.push_back(target);
  EXPECT_TRUE(SaveTickedMembers(d.state, d.ui, ticked));
  EXPECT_EQ(d.ui.statuses.back(), "\r\n=>文件保存成功。");
  auto bytes = ReadBytes(target);
  ASSERT_EQ(bytes.size(), 3000u + 2 * 4044u);
  // Each record begins with the member's name, so b and d show the ticked members in list order.
  // The header begins with "MOLB".
  EXPECT_EQ(std::string(bytes.data() + 3000), "b");
  EXPECT_EQ(std::string(bytes.data() + 3000 + 4044), "d");
  EXPECT_EQ(std::string(bytes.data(), 4), "MOLB");
  // Saving a selection leaves the document's path and modified flag alone.
  EXPECT_EQ(d.state.document.currentPath(), d.path);
  EXPECT_TRUE(d.state.document.dataModified());
  // An existing file is replaced only after 是; 否 returns to the chooser (cancelled here).
  const auto before = ReadBytes(target);
  const int first[] = {0};
  d.ui.saveFiles.push_back(target);
  // No returns to the chooser, which has no further path queued, so the call ends false and the
  // file is unchanged.
  d.ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(SaveTickedMembers(d.state, d.ui, first));
  EXPECT_EQ(d.ui.messages.back().text, "“sel.KVRA” 已存在。\n要替换它吗？");
  EXPECT_EQ(ReadBytes(target), before);
  d.ui.saveFiles.push_back(target);
  d.ui.answers = {MsgAnswer::Yes};
  EXPECT_TRUE(SaveTickedMembers(d.state, d.ui, first));
  EXPECT_EQ(ReadBytes(target).size(), 3000u + 4044u);
}

// A ProjectLock held on the target refuses the write even after Yes to replacing it.
TEST(SaveTickedMembers, AFileAnotherWindowHasOpenIsNotWritten) {
  Opened d({"a", "b"});
  const std::string target = d.dir.file("open.KVRA");
  WriteDataFile(target, {"x", "y", "z"});
  const auto before = ReadBytes(target);
  ProjectLock otherWindow;
  ASSERT_EQ(otherWindow.Acquire(target), ProjectLock::State::Acquired);
  const int ticked[] = {0};
  d.ui.saveFiles.push_back(target);
  d.ui.answers = {MsgAnswer::Yes};  // replace it: yes
  EXPECT_FALSE(SaveTickedMembers(d.state, d.ui, ticked));
  EXPECT_NE(d.ui.messages.back().text.find("“open.KVRA”正在被另一个窗口使用"), std::string::npos)
      << d.ui.messages.back().text;
  EXPECT_EQ(ReadBytes(target), before);
}

// Names follow list order, not selection order, so {1, 0} asks about 梁1 then 柱2. Past three
// members, the first three are named with the total count.
TEST(DeleteSelectedMembers, TheQuestionNamesTheMembers) {
  Opened d({"梁1", "柱2", "m2", "m3", "m4"});
  struct Case { std::vector<int> selected; const char* question; };
  const Case cases[] = {
      {{0}, "是否确定要删除构件“梁1”？"},
      {{1, 0}, "是否确定要删除构件“梁1”、“柱2”？"},
      {{0, 1, 2, 3}, "是否确定要删除构件“梁1”、“柱2”、“m2”等4个构件？"},
  };
  for (const Case& c : cases) {
    // Cancel keeps each case from deleting, so all five members remain for the next case.
    d.ui.answers.push_back(MsgAnswer::Cancel);
    EXPECT_FALSE(DeleteSelectedMembers(d.state, d.ui, c.selected));
    EXPECT_EQ(d.ui.messages.back().text, c.question);
  }
  EXPECT_EQ(d.Names().size(), 5u);
}

// An empty selection returns false without a question. The second {3, 1} call has no answer queued
// and goes ahead, removing m1 and m3 and moving the current member from 4 to 0.
TEST(DeleteSelectedMembers, RemovesTheSelectedAfterTheQuestion) {
  Opened d({"m0", "m1", "m2", "m3", "m4"});
  d.state.document.SetCurrent(4);
  EXPECT_FALSE(DeleteSelectedMembers(d.state, d.ui, {}));
  EXPECT_TRUE(d.ui.messages.empty());

  d.ui.answers.push_back(MsgAnswer::Cancel);
  EXPECT_FALSE(DeleteSelectedMembers(d.state, d.ui, {3, 1}));
  EXPECT_EQ(d.ui.messages.back().text, "是否确定要删除构件“m1”、“m3”？");
  EXPECT_EQ(d.ui.messages.back().buttons, MsgButtons::OkCancel);
  EXPECT_EQ(d.Names().size(), 5u);
  EXPECT_FALSE(d.state.document.dataModified());

  EXPECT_TRUE(DeleteSelectedMembers(d.state, d.ui, {3, 1}));
  EXPECT_EQ(d.Names(), std::vector<std::string>({"m0", "m2", "m4"}));
  EXPECT_EQ(d.state.document.currentMember(), 0);
  EXPECT_TRUE(d.state.document.dataModified());
}

// The limit counts GBK bytes: 梁 takes two, so 23 of them fill 46 and one more ASCII letter fails;
// an emoji has no GBK form. Each case opens a fresh document, and the short name never changes.
TEST(RenameMember, FortySixBytesAtMost) {
  struct Case { std::string name; bool ok; };
  const Case cases[] = {
      {"KL-1", true},
      {std::string(46, 'a'), true},
      {std::string(47, 'a'), false},
      {[] { std::string s; for (int i = 0; i < 23; ++i) s += "梁"; return s; }(), true},
      {[] { std::string s; for (int i = 0; i < 23; ++i) s += "梁"; return s + "a"; }(), false},
      {"\xF0\x9F\x98\x80", false},  // GBK cannot hold an emoji
      {"", true},
  };
  for (const auto& c : cases) {
    Opened d({"原名"});
    std::string shortBefore(FieldText(d.state.document.members().ElementAt(0).shortName));
    EXPECT_EQ(RenameMember(d.state, 0, c.name).ok(), c.ok) << c.name;
    EXPECT_EQ(d.Names()[0], c.ok ? c.name : "原名") << c.name;
    EXPECT_EQ(d.state.document.dataModified(), c.ok) << c.name;
    EXPECT_EQ(std::string(FieldText(d.state.document.members().ElementAt(0).shortName)), shortBefore);
  }
}

// Only members below 15 areas grow, so only a changes and the count returned is 1. c keeps 20, and
// the current member becomes 0. Asking for 10 afterwards changes nothing.
TEST(AreaCompletion, FifteenOnFiveFifteenTwenty) {
  AppState state;
  state.document.ResetMembers({NamedMember("a", 5), NamedMember("b", 15), NamedMember("c", 20)});
  state.document.SetCurrent(2);
  EXPECT_EQ(CompleteAreas(state, 15, {0, 1, 2}), 1);
  EXPECT_EQ(state.document.members().ElementAt(0).areaCount, 15);
  EXPECT_EQ(state.document.members().ElementAt(1).areaCount, 15);
  EXPECT_EQ(state.document.members().ElementAt(2).areaCount, 20);
  EXPECT_EQ(state.document.currentMember(), 0);
  EXPECT_TRUE(state.document.dataModified());
  EXPECT_EQ(CompleteAreas(state, 10, {0, 1, 2}), 0);
}

// Acting on the current member alone asks nothing. Pointing at any other member asks a Yes/No
// question naming the pointed count, and No leaves every member and the modified flag unchanged.
TEST(AreaCompletion, CommandActsOnThePointedMembersAndAsksBeforeOthers) {
  struct Case {
    std::vector<int> pointed;
    std::vector<MsgAnswer> answers;
    int questions;
    std::vector<int> expectedCounts;  // areas of members a, b, c afterwards
  };
  const Case cases[] = {
      {{1}, {}, 0, {5, 10, 3}},                    // the current member alone: no question
      {{0}, {MsgAnswer::Yes}, 1, {10, 4, 3}},      // another member than the current: asked
      {{0}, {MsgAnswer::No}, 1, {5, 4, 3}},        // ... and refused: nothing changes
      {{0, 1, 2}, {MsgAnswer::Yes}, 1, {10, 10, 10}},
      {{0, 2}, {MsgAnswer::Yes}, 1, {10, 4, 10}},
  };
  for (const Case& c : cases) {
    AppState state;
    state.document.ResetMembers({NamedMember("a", 5), NamedMember("b", 4), NamedMember("c", 3)});
    state.document.SetCurrent(1);
    state.document.SetModified(false);
    test::RecordingUi ui;
    ui.answers.assign(c.answers.begin(), c.answers.end());
    CompleteAreasCommand(state, ui, 10, c.pointed);
    EXPECT_EQ(static_cast<int>(ui.messages.size()), c.questions);
    if (!ui.messages.empty()) {
      EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
      EXPECT_NE(ui.messages[0].text.find(std::to_string(c.pointed.size()) + "个构件"), std::string::npos)
          << ui.messages[0].text;
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(state.document.members().ElementAt(i).areaCount, c.expectedCounts[i]) << i;
    // A change is any count differing from the starting 5, 4, 3; only then must a status mention
    // the completion.
    const bool changed = c.expectedCounts != std::vector<int>{5, 4, 3};
    EXPECT_EQ(state.document.dataModified(), changed);
    if (changed) {
      ASSERT_FALSE(ui.statuses.empty());
      EXPECT_NE(ui.statuses.back().find("补全到10个测区"), std::string::npos);
    }
  }
}

// Appended areas are cleared of data left in the arrays: readings to 0, core strength below 0 and
// carbonation to -1. The count stops at 71 however many areas are asked for.
TEST(AppendEmptyAreas, ClearsTheNewAreasAndStopsAt71) {
  MemberRecord m = NamedMember("a", 3);
  m.readings[3][5] = 77;          // left over from an earlier, deleted area
  m.coreStrength[3] = 40.0f;
  m.carbonationReadings[3][0] = 9;
  AppendEmptyAreas(m, 2);
  EXPECT_EQ(m.areaCount, 5);
  EXPECT_EQ(m.readings[3][5], 0);
  EXPECT_LT(m.coreStrength[3], 0.0f);
  EXPECT_EQ(m.areaCarbonation[3], -1);
  EXPECT_EQ(m.carbonationReadings[3][0], -1);

  MemberRecord full = NamedMember("b", 70);
  AppendEmptyAreas(full, 5);
  EXPECT_EQ(full.areaCount, 71);
}

}  // namespace
}  // namespace korvane
