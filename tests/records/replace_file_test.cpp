// A save killed between writing and renaming leaves the old file whole and, after the next
// save of the same file, no temporary file behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "records/file_io.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

std::vector<std::string> FolderEntries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Runs a save in a child process that is killed once its data are flushed, before the rename.
void SaveKilledBeforeRename(const std::string& path, bool allowUnnamed) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string text(100000, 'n');
    ReplaceOptions options;
    options.allowUnnamed = allowUnnamed;
    options.beforeRename = [] { ::raise(SIGKILL); };
    (void)ReplaceFile(path, {std::span<const char>(text)}, options);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(ReplaceFile, AKilledSaveLeavesNothingBehindAfterTheNextSave) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    TempDir dir;
    const std::string path = dir.file("p.KVRA");
    const std::string old(5000, 'o');
    ASSERT_TRUE(ReplaceFile(path, {std::span<const char>(old)}).ok());
    // A file of another name that merely looks similar is not ours to remove.
    test::WriteBytes(dir.file("q.KVRA.tmp0badf00d"), "x", 1);

    SaveKilledBeforeRename(path, unnamed);
    SaveKilledBeforeRename(path, unnamed);
    EXPECT_EQ(test::ReadBytes(path), std::vector<char>(old.begin(), old.end()));
    // An unnamed temporary file dies with the process; a named one stays until the next save
    // of the file, which removes it (the second killed save removed the first one's).
    EXPECT_EQ(FolderEntries(dir).size(), unnamed ? 2u : 3u)
        << ::testing::PrintToString(FolderEntries(dir));

    // The next save on the same file system takes the same way as the killed ones.
    const std::string fresh(300, 'f');
    ReplaceOptions same;
    same.allowUnnamed = unnamed;
    ASSERT_TRUE(ReplaceFile(path, {std::span<const char>(fresh)}, same).ok());
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"p.KVRA", "q.KVRA.tmp0badf00d"}));
    EXPECT_EQ(test::ReadBytes(path), std::vector<char>(fresh.begin(), fresh.end()));
  }
}

// A save with an unnamed temporary file leaves alone what looks like another save's
// temporary file in flight.
TEST(ReplaceFile, AnUnnamedSaveLeavesOtherTemporaryFilesAlone) {
  TempDir dir;
  if (UniqueFd probe(::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600)); !probe.valid()) {
    GTEST_SKIP() << "no unnamed files on this file system";
  }
  const std::string path = dir.file("p.KVRA");
  test::WriteBytes(dir.file("p.KVRA.tmp0badf00d"), "x", 1);
  ASSERT_TRUE(ReplaceFile(path, {std::span<const char>("a", 1)}).ok());
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"p.KVRA", "p.KVRA.tmp0badf00d"}));
  ReplaceOptions named;
  named.allowUnnamed = false;
  ASSERT_TRUE(ReplaceFile(path, {std::span<const char>("b", 1)}, named).ok());
  EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"p.KVRA"}));
}

TEST(ReplaceFile, KeepsThePermissionsOfTheReplacedFile) {
  TempDir dir;
  const std::string path = dir.file("perm.ini");
  ASSERT_TRUE(ReplaceFile(path, {std::span<const char>("a", 1)}).ok());
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceFile(path, {std::span<const char>("bb", 2)}).ok());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace korvane
