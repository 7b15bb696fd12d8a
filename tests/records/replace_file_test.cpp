// A save killed between writing and renaming leaves the old file whole and, after the next
// save of the same file, no temporary file behind; targets that are not files are refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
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
    // Killed once the file had its temporary name, either way of saving leaves it until the
    // next save of the file, which removes it (the second killed save removed the first one's).
    EXPECT_EQ(FolderEntries(dir).size(), 3u) << ::testing::PrintToString(FolderEntries(dir));

    // The next save on the same file system takes the same way as the killed ones.
    const std::string fresh(300, 'f');
    ReplaceOptions same;
    same.allowUnnamed = unnamed;
    ASSERT_TRUE(ReplaceFile(path, {std::span<const char>(fresh)}, same).ok());
    EXPECT_EQ(FolderEntries(dir), (std::vector<std::string>{"p.KVRA", "q.KVRA.tmp0badf00d"}));
    EXPECT_EQ(test::ReadBytes(path), std::vector<char>(fresh.begin(), fresh.end()));
  }
}

// Either way of saving removes the leftovers of its own target, exactly those.
TEST(ReplaceFile, EverySaveRemovesLeftoversOfItsOwnNameOnly) {
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    TempDir dir;
    const std::string path = dir.file("p.KVRA");
    const std::vector<std::string> kept{"p.KVRA.tmp0badf00",  "p.KVRA.tmp0badf00d0",
                                        "p.KVRA.tmpzzzzzzzz", "p.KVRAx.tmp0badf00d",
                                        "q.KVRA.tmp0badf00d", "p.KVRA.tmq0badf00d"};
    for (const std::string& name : kept) test::WriteBytes(dir.file(name), "x", 1);
    test::WriteBytes(dir.file("p.KVRA.tmp0badf00d"), "x", 1);
    test::WriteBytes(dir.file("p.KVRA.tmpDEADBEEF"), "x", 1);
    ReplaceOptions options;
    options.allowUnnamed = unnamed;
    ASSERT_TRUE(ReplaceFile(path, {std::span<const char>("a", 1)}, options).ok());
    std::vector<std::string> expected = kept;
    expected.push_back("p.KVRA");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir), expected);
  }
}

// Anything but a regular file (or a link to one) under the target's name stays as it is.
TEST(ReplaceFile, RefusesATargetThatIsNotARegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink("/dev/null", dir.file("device"));
  std::filesystem::create_symlink(dir.file("fifo"), dir.file("link-to-fifo"));
  struct Case {
    const char* name;
    std::filesystem::file_type type;
  } cases[] = {{"fifo", std::filesystem::file_type::fifo},
               {"folder", std::filesystem::file_type::directory},
               {"device", std::filesystem::file_type::character},
               {"link-to-fifo", std::filesystem::file_type::fifo}};
  const std::vector<std::string> before = FolderEntries(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool unnamed : {true, false}) {
      ReplaceOptions options;
      options.allowUnnamed = unnamed;
      Status s = ReplaceFile(dir.file(c.name), {std::span<const char>("data", 4)}, options);
      ASSERT_FALSE(s.ok());
      EXPECT_NE(s.error().find(kNotRegularFileText), std::string::npos) << s.error();
      EXPECT_NE(s.error().find(dir.file(c.name)), std::string::npos) << s.error();
      EXPECT_EQ(std::filesystem::status(dir.file(c.name)).type(), c.type);
    }
  }
  EXPECT_EQ(FolderEntries(dir), before);
  // A link to a regular file is saved through as before.
  test::WriteBytes(dir.file("plain"), "old", 3);
  std::filesystem::create_symlink(dir.file("plain"), dir.file("link-to-plain"));
  ASSERT_TRUE(ReplaceFile(dir.file("link-to-plain"), {std::span<const char>("new", 3)}).ok());
  EXPECT_EQ(test::ReadBytes(dir.file("link-to-plain")), (std::vector<char>{'n', 'e', 'w'}));
}

// Every name the file system accepts can be saved, however little room it leaves for a
// temporary name, and a killed save of such a name is cleaned up like any other.
TEST(ReplaceFile, SavesNamesUpToTheLongestTheFolderAccepts) {
  const std::string threeByte = "\xe6\xb5\x8b";  // one Chinese character in UTF-8
  std::vector<std::string> names;
  for (std::size_t length : {200u, 243u, 244u, 245u, 250u, 255u}) {
    names.push_back(std::string(length - 5, 'n') + ".KVRA");
  }
  std::string chinese;
  while (chinese.size() + threeByte.size() + 5 <= 255) chinese += threeByte;
  names.push_back(chinese + ".KVRA");
  // Two long names alike in their first 240 bytes keep apart.
  names.push_back(std::string(245, 'n') + "1.KVRA");
  names.push_back(std::string(245, 'n') + "2.KVRA");
  for (bool unnamed : {true, false}) {
    SCOPED_TRACE(unnamed ? "unnamed temporary file" : "named temporary file");
    TempDir dir;
    ReplaceOptions options;
    options.allowUnnamed = unnamed;
    for (const std::string& name : names) {
      SCOPED_TRACE(std::to_string(name.size()) + " bytes");
      const std::string path = dir.file(name);
      ASSERT_TRUE(ReplaceFile(path, {std::span<const char>(name)}, options).ok());
      SaveKilledBeforeRename(path, unnamed);
      const std::string again = name + "!";
      Status s = ReplaceFile(path, {std::span<const char>(again)}, options);
      ASSERT_TRUE(s.ok()) << s.error();
      EXPECT_EQ(test::ReadBytes(path), std::vector<char>(again.begin(), again.end()));
    }
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir), expected);
  }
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
