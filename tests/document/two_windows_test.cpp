// The same project open in two windows (two runs of the document commands): the second one is
// told, opens read-only or not at all, and never writes over the first one's work unasked. A
// file changed on disk behind a window's back is not overwritten without a question.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/app_state.h"
#include "document/document_commands.h"
#include "document/member_edit.h"
#include "document/project_lock.h"
#include "document_test_files.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::RecordingUi;
using test::TempDir;
using test::WriteDataFile;

struct Window {
  Window() : commands(state, ui, Hooks()) { ResetToStartMember(state); }
  ShellHooks Hooks() {
    ShellHooks h;
    h.setTitle = [this](const std::string& t) { title = t; };
    return h;
  }
  bool Open(const std::string& path) {
    ui.openFiles.push_back(path);
    return commands.OpenDocument();
  }
  void SetFloor(int floor) {
    EditMember(state, 0, [floor](MemberRecord& m) { m.floor = static_cast<int16_t>(floor); });
  }
  AppState state;
  RecordingUi ui;
  std::string title;
  DocumentCommands commands;
};

// The first member's floor in the file; -1 when the file is too short to hold a member.
int FloorOnDisk(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return bytes.size() > 3000 + 117 ? bytes[3000 + 117] : -1;
}

TEST(TwoWindows, TheSecondIsToldAndMayDecline) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  Window first, second;
  ASSERT_TRUE(first.Open(path));
  EXPECT_TRUE(std::filesystem::exists(LockFilePath(path)));

  second.ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(second.Open(path));
  ASSERT_EQ(second.ui.messages.size(), 1u);
  const auto& asked = second.ui.messages[0];
  EXPECT_NE(asked.text.find("“p.KVRA”正在被另一个窗口使用（进程 " + std::to_string(::getpid()) + "）"),
            std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find("是否以只读方式打开？"), std::string::npos);
  EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
  EXPECT_EQ(second.state.document.currentPath(), "");
}

TEST(TwoWindows, ReadOnlySecondNeverWritesTheFirstOnesFile) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  Window first, second;
  ASSERT_TRUE(first.Open(path));
  second.ui.answers = {MsgAnswer::Yes};
  ASSERT_TRUE(second.Open(path));
  EXPECT_EQ(second.title, "Korvane - " + path + " (只读)");

  first.SetFloor(5);
  ASSERT_TRUE(first.commands.SaveDocument());
  // The second window's save goes to another file, chosen by the user; cancelled, nothing.
  second.SetFloor(9);
  EXPECT_FALSE(second.commands.SaveDocument());
  EXPECT_EQ(second.ui.saveDialogs, 1);
  EXPECT_EQ(FloorOnDisk(path), 5);
  // Choosing the first window's file as the new name is refused as well.
  second.ui.saveFiles = {path};
  second.ui.answers.clear();
  EXPECT_FALSE(second.commands.SaveDocumentAs());
  ASSERT_FALSE(second.ui.messages.empty());
  EXPECT_NE(second.ui.messages.back().text.find("不能保存到这个文件"), std::string::npos);
  EXPECT_EQ(FloorOnDisk(path), 5);
  EXPECT_TRUE(second.state.document.dataModified());
}

TEST(TwoWindows, TheLockIsLetGoWhenTheFirstWindowMovesOn) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  std::string other = dir.file("other.KVRA");
  WriteDataFile(path, {"甲"});
  WriteDataFile(other, {"乙"});
  Window second;
  {
    Window first;
    ASSERT_TRUE(first.Open(path));
    second.ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(second.Open(path));
    ASSERT_EQ(second.title, "Korvane - " + path + " (只读)");
    ASSERT_TRUE(first.Open(other));  // the first window leaves the project
    EXPECT_FALSE(std::filesystem::exists(LockFilePath(path)));
  }
  // Nobody else has it now: the second window's save takes the lock and writes in place.
  second.SetFloor(8);
  EXPECT_TRUE(second.commands.SaveDocument());
  EXPECT_EQ(second.ui.saveDialogs, 0);
  EXPECT_EQ(second.title, "Korvane - " + path);
  EXPECT_EQ(FloorOnDisk(path), 8);
}

TEST(TwoWindows, ALockFileLeftByACrashedRunDoesNotBlock) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  // What a run that died holding the project leaves behind: the file, without the lock.
  {
    std::ofstream stale(LockFilePath(path));
    stale << "999999\nsomewhere\n";
  }
  Window w;
  EXPECT_TRUE(w.Open(path));
  EXPECT_TRUE(w.ui.messages.empty());
  EXPECT_EQ(w.title, "Korvane - " + path);
  // The lock file now names this run.
  std::ifstream in(LockFilePath(path));
  long pid = 0;
  in >> pid;
  EXPECT_EQ(pid, ::getpid());
}

TEST(TwoWindows, NewDocumentAndTheEndOfTheWindowRemoveTheLockFile) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  {
    Window w;
    ASSERT_TRUE(w.Open(path));
    ASSERT_TRUE(std::filesystem::exists(LockFilePath(path)));
    ASSERT_TRUE(w.commands.NewDocument());
    EXPECT_FALSE(std::filesystem::exists(LockFilePath(path)));
    ASSERT_TRUE(w.Open(path));
  }
  EXPECT_FALSE(std::filesystem::exists(LockFilePath(path)));
}

TEST(ChangedOnDisk, SavingAsksBeforeWritingOverSomeoneElsesChanges) {
  struct Case { MsgAnswer answer; int floorOnDisk; bool saved; int choosers; };
  const Case cases[] = {
      {MsgAnswer::Cancel, 6, false, 0},
      {MsgAnswer::Yes, 4, true, 0},
      {MsgAnswer::No, 6, false, 1},  // 否 opens the chooser (cancelled here)
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.file("p.KVRA");
    WriteDataFile(path, {"甲"});
    Window w;
    ASSERT_TRUE(w.Open(path));
    // Another program (which knows nothing of the lock) writes the file meanwhile.
    {
      MemberRecord m = test::NamedMember("甲");
      m.floor = 6;
      ASSERT_TRUE(WriteMemberFile(path, StaffNames{}, ProjectInfo{}, std::vector<MemberRecord>{m}));
    }
    w.SetFloor(4);
    w.ui.answers = {c.answer};
    EXPECT_EQ(w.commands.SaveDocument(), c.saved);
    ASSERT_EQ(w.ui.messages.size(), 1u);
    EXPECT_NE(w.ui.messages[0].text.find("“p.KVRA”在本窗口打开之后已被其他窗口或程序修改"),
              std::string::npos) << w.ui.messages[0].text;
    EXPECT_EQ(w.ui.messages[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(w.ui.messages[0].defaultAnswer, MsgAnswer::Cancel);
    EXPECT_EQ(FloorOnDisk(path), c.floorOnDisk);
    EXPECT_EQ(w.ui.saveDialogs, c.choosers);
    EXPECT_EQ(w.state.document.dataModified(), !c.saved);
  }
}

TEST(ChangedOnDisk, OwnSavesDoNotCountAsChanges) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  Window w;
  ASSERT_TRUE(w.Open(path));
  for (int floor : {1, 2, 3}) {
    w.SetFloor(floor);
    ASSERT_TRUE(w.commands.SaveDocument());
  }
  EXPECT_TRUE(w.ui.messages.empty());
  EXPECT_EQ(FloorOnDisk(path), 3);
}

TEST(ProjectLock, TwoLocksOnOnePathInOneProcess) {
  TempDir dir;
  std::string path = dir.file("p.KVRA");
  ProjectLock a, b;
  EXPECT_EQ(a.Acquire(path), ProjectLock::State::Acquired);
  LockHolder holder;
  EXPECT_EQ(b.Acquire(path, &holder), ProjectLock::State::HeldElsewhere);
  EXPECT_EQ(holder.pid, ::getpid());
  a.Release();
  EXPECT_EQ(b.Acquire(path), ProjectLock::State::Acquired);
  // A folder that cannot hold a lock file leaves nothing known, and nothing blocked.
  EXPECT_EQ(a.Acquire(dir.file("missing/p.KVRA")), ProjectLock::State::Unavailable);
}

}  // namespace
}  // namespace korvane
