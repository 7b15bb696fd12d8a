// The lock that keeps two windows from writing one project: whatever sits at the lock file's
// name (links planted by a copied folder, a folder, another user's file) is never written,
// and the project is known by the file itself, whatever name or path it is reached by.
#include <gtest/gtest.h>
#include <sys/stat.h>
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

namespace fs = std::filesystem;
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
  // The last message, or "" when none was shown.
  std::string LastMessage() const { return ui.messages.empty() ? "" : ui.messages.back().text; }
  AppState state;
  RecordingUi ui;
  std::string title;
  DocumentCommands commands;
};

bool Told(const Window& w) {
  return w.LastMessage().find("正在被另一个窗口使用") != std::string::npos;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  const auto bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LockName, WhatIsPlantedThereIsNeverWritten) {
  enum class Plant { LinkToOther, LinkToProject, Dangling, HardLinkToOther, HardLinkToProject };
  for (Plant plant : {Plant::LinkToOther, Plant::LinkToProject, Plant::Dangling,
                      Plant::HardLinkToOther, Plant::HardLinkToProject}) {
    SCOPED_TRACE(static_cast<int>(plant));
    TempDir dir;
    const std::string path = dir.file("proj.KVRA");
    const std::string other = dir.file("other.txt");
    const std::string nowhere = dir.file("created-by-opening");
    WriteDataFile(path, {"甲", "乙"});
    WriteText(other, "another file the user owns\n");
    const auto projectBefore = ReadBytes(path);
    const std::string lockName = LockFilePath(path);
    switch (plant) {
      case Plant::LinkToOther: fs::create_symlink("other.txt", lockName); break;
      case Plant::LinkToProject: fs::create_symlink("proj.KVRA", lockName); break;
      case Plant::Dangling: fs::create_symlink("created-by-opening", lockName); break;
      case Plant::HardLinkToOther: fs::create_hard_link(other, lockName); break;
      case Plant::HardLinkToProject: fs::create_hard_link(path, lockName); break;
    }
    {
      Window first, second;
      ASSERT_TRUE(first.Open(path)) << first.LastMessage();
      EXPECT_EQ(first.title, "Korvane - " + path);
      // The project is still locked, under another name.
      second.ui.answers = {MsgAnswer::No};
      EXPECT_FALSE(second.Open(path));
      EXPECT_TRUE(Told(second)) << second.LastMessage();
      EXPECT_NE(second.LastMessage().find("进程 " + std::to_string(::getpid())), std::string::npos)
          << second.LastMessage();
    }
    EXPECT_EQ(ReadBytes(path), projectBefore);
    EXPECT_EQ(ReadText(other), "another file the user owns\n");
    EXPECT_FALSE(fs::exists(nowhere));
    // What was planted is left as it was.
    std::error_code error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(lockName)) ||
                fs::hard_link_count(lockName, error) == 2);
  }
}

TEST(LockName, OurOwnLockFileIsTakenOverWithoutTruncatingMore) {
  // A lock file left by a run that died is rewritten to name this run, and only that.
  TempDir dir;
  const std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  WriteText(LockFilePath(path), "999999\nsomewhere-with-a-long-host-name.example\n");
  ProjectLock lock;
  ASSERT_EQ(lock.Acquire(path), ProjectLock::State::Acquired);
  EXPECT_EQ(ReadText(LockFilePath(path)), std::to_string(::getpid()) + "\n" + [] {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return std::string(name);
  }() + "\n");
}

// The same project reached through another name: a link to the file, a link to its folder
// (as a second mount path shows the same folder), a hard link in another folder.
TEST(SameProject, AnotherNameForTheFileIsSeenAsOpen) {
  enum class Alias { FileLink, FolderLink, HardLink };
  for (Alias alias : {Alias::FileLink, Alias::FolderLink, Alias::HardLink}) {
    SCOPED_TRACE(static_cast<int>(alias));
    TempDir dir;
    fs::create_directory(dir.file("a"));
    fs::create_directory(dir.file("b"));
    const std::string path = dir.file("a/p.KVRA");
    WriteDataFile(path, {"甲"});
    std::string other;
    switch (alias) {
      case Alias::FileLink:
        other = dir.file("b/link.KVRA");
        fs::create_symlink(path, other);
        break;
      case Alias::FolderLink:
        fs::create_directory_symlink(dir.file("a"), dir.file("mounted"));
        other = dir.file("mounted/p.KVRA");
        break;
      case Alias::HardLink:
        other = dir.file("b/q.KVRA");
        fs::create_hard_link(path, other);
        break;
    }
    Window first, second;
    ASSERT_TRUE(first.Open(path));
    second.ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(second.Open(other));
    EXPECT_TRUE(Told(second)) << second.LastMessage();
    EXPECT_EQ(second.title, "Korvane - " + other + " (只读)");
    // And the other way round: the first window's own file through the other name is its own.
    first.ui.messages.clear();
    ASSERT_TRUE(first.commands.OpenRecent(other));
    EXPECT_TRUE(first.ui.messages.empty()) << first.LastMessage();
  }
}

TEST(SameProject, AHardLinkMadeAfterASaveIsSeenAsOpen) {
  // A save writes a new file under the name: the lock goes with it.
  TempDir dir;
  fs::create_directory(dir.file("b"));
  const std::string path = dir.file("p.KVRA");
  WriteDataFile(path, {"甲"});
  Window first, second;
  ASSERT_TRUE(first.Open(path));
  EditMember(first.state, 0, [](MemberRecord& m) { m.floor = 3; });
  ASSERT_TRUE(first.commands.SaveDocument());
  fs::create_hard_link(path, dir.file("b/q.KVRA"));
  second.ui.answers = {MsgAnswer::No};
  EXPECT_FALSE(second.Open(dir.file("b/q.KVRA")));
  EXPECT_TRUE(Told(second)) << second.LastMessage();
}

// Where the lock file cannot be made under its name, the project is still locked and the
// second window is told who has it.
TEST(SameProject, NoLockFileNameStillLocks) {
  enum class Obstacle { Folder, OtherUsersFile, NameTooLong };
  for (Obstacle obstacle : {Obstacle::Folder, Obstacle::OtherUsersFile, Obstacle::NameTooLong}) {
    SCOPED_TRACE(static_cast<int>(obstacle));
    TempDir dir;
    const std::string path =
        dir.file(obstacle == Obstacle::NameTooLong ? std::string(247, 'p') + ".KVRA" : "p.KVRA");
    WriteDataFile(path, {"甲"});
    const std::string lockName = LockFilePath(path);
    if (obstacle == Obstacle::Folder) fs::create_directory(lockName);
    if (obstacle == Obstacle::OtherUsersFile) {
      WriteText(lockName, "4242\nsomewhere\n");
      if (::geteuid() != 0 || ::chown(lockName.c_str(), 65534, 65534) != 0) {
        // Only the superuser can give a file away; as anyone else make it unwritable.
        ::chmod(lockName.c_str(), 0444);
      }
    }
    {
      Window first, second;
      ASSERT_TRUE(first.Open(path)) << first.LastMessage();
      EXPECT_TRUE(first.ui.messages.empty()) << first.LastMessage();
      second.ui.answers = {MsgAnswer::No};
      EXPECT_FALSE(second.Open(path));
      EXPECT_TRUE(Told(second)) << second.LastMessage();
      // The lock file under its second name says who, never what someone else left.
      EXPECT_NE(second.LastMessage().find("（进程 " + std::to_string(::getpid()) + "）"),
                std::string::npos) << second.LastMessage();
    }
    if (obstacle == Obstacle::Folder) {
      EXPECT_TRUE(fs::is_directory(lockName));
    }
    if (obstacle == Obstacle::OtherUsersFile) {
      EXPECT_EQ(ReadText(lockName), "4242\nsomewhere\n");
    }
  }
}

}  // namespace
}  // namespace korvane
