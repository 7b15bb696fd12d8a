// A project that cannot be written (read-only file or medium) still opens; saving it asks for
// another name. A missing file and a folder get messages that say so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "document/app_state.h"
#include "document/document_commands.h"
#include "document/member_edit.h"
#include "document_test_files.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingUi;
using test::TempDir;

bool OpensForWriting(const std::string& path) {
  // Tries a real read-write open instead of checking mode bits, so it reports false both for a
  // 0444 file in an unprivileged run and for an immutable file in a privileged one.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// Reads the inode flags, changes only the immutable bit, and writes them back. Any failure (no
// file, no flag support, no privilege) is ignored, and active() detects the result.
void SetImmutable(const std::string& path, bool on) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

// Write-protects a file the way a user or an archive would; a privileged test run (which
// ignores mode bits) marks it immutable instead. Undone when the guard goes.
struct ReadOnlyGuard {
  explicit ReadOnlyGuard(std::string p) : path(std::move(p)) {
    ::chmod(path.c_str(), 0444);
    // Still writable after chmod means mode bits were bypassed, so the immutable flag is set
    // instead.
    if (OpensForWriting(path)) SetImmutable(path, true);
  }
  ~ReadOnlyGuard() {
    // Immutability is cleared before the mode is restored, because Linux refuses chmod on an
    // immutable file; the file could then not be deleted with its temporary folder.
    SetImmutable(path, false);
    ::chmod(path.c_str(), 0644);
  }
  // False when neither measure took hold; the test then skips rather than failing.
  bool active() const { return !OpensForWriting(path); }
  std::string path;
};

struct Fixture {
  // commands is declared last, and members are built in declaration order, so state, ui and titles
  // already exist when it binds to them.
  Fixture() : commands(state, ui, Hooks()) { ResetToStartMember(state); }
  ShellHooks Hooks() {
    ShellHooks h;
    // Keeps every title the shell would show, so the latest can be checked for the read-only
    // marker.
    h.setTitle = [this](const std::string& t) { titles.push_back(t); };
    return h;
  }
  TempDir dir;
  AppState state;
  RecordingUi ui;
  std::vector<std::string> titles;
  DocumentCommands commands;
};

TEST(ReadOnlyProject, OpensAndSavingAsksForAnotherName) {
  Fixture f;
  const std::string path = f.dir.file("archived.KVRA");
  test::WriteDataFile(path, {"甲", "乙"});
  const std::vector<char> before = test::ReadBytes(path);
  ReadOnlyGuard guard(path);
  if (!guard.active()) GTEST_SKIP() << "this file system cannot make a file read-only here";

  f.ui.openFiles.push_back(path);
  ASSERT_TRUE(f.commands.OpenDocument());
  EXPECT_EQ(f.state.document.members().GetSize(), 2);
  ASSERT_FALSE(f.titles.empty());
  EXPECT_NE(f.titles.back().find("(只读)"), std::string::npos) << f.titles.back();

  // The edit marks the document modified, so the save below has something to write.
  EditMember(f.state, 0, [](MemberRecord& m) { m.floor = 7; });
  const std::string other = f.dir.file("copy.KVRA");
  f.ui.saveFiles.push_back(other);
  // The queued save path answers the one dialog the read-only file forces. The title loses its
  // marker, and the original bytes are compared to show nothing was written there.
  ASSERT_TRUE(f.commands.SaveDocument());
  EXPECT_EQ(f.ui.saveDialogs, 1);
  EXPECT_EQ(f.state.document.currentPath(), other);
  EXPECT_EQ(f.titles.back().find("(只读)"), std::string::npos) << f.titles.back();
  EXPECT_EQ(test::ReadBytes(path), before);
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(ReadOnlyProject, MissingFileAndFolderSayWhatTheyAre) {
  Fixture f;
  const std::string missing = f.dir.file("nowhere.KVRA");
  f.ui.openFiles.push_back(missing);
  // Each open fails, and the last message names the kind of problem followed by the path.
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.messages.back().text, "读取文件错误，文件不存在：" + missing);

  const std::string folder = f.dir.file("folder.KVRA");
  // A directory carrying the project extension must be told apart from a missing file.
  std::filesystem::create_directory(folder);
  f.ui.openFiles.push_back(folder);
  EXPECT_FALSE(f.commands.OpenDocument());
  EXPECT_EQ(f.ui.messages.back().text, "读取文件错误，所选的是文件夹，不是数据文件：" + folder);
}

}  // namespace
}  // namespace korvane
