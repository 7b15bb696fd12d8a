/*
 * Tests for MruList, which keeps up to four recent file paths in the [Mru File] section of an ini
 * file; FileNum says how many of the keys 1 to 4 are in use. MruLoad fills the slots from the
 * file. MruAdd and MruClear change the slots and then save, keeping the file's other sections.
 * ListWith writes a file and loads it, so each test starts from text on disk.
 */
#include "settings/mru_list.h"

#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::string FileText(const std::string& path) {
  std::vector<char> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, text.data(), text.size());
}

// A list saved with the given entries (oldest last).
MruList ListWith(const std::string& ini, const std::vector<std::string>& entries) {
  // Uses the layout MruLoad reads: entries {/a, /b} give [Mru File], FileNum=2, 1=/a, 2=/b.
  std::string text = "[Mru File]\nFileNum=" + std::to_string(entries.size()) + "\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    text += std::to_string(i + 1) + "=" + entries[i] + "\n";
  }
  WriteText(ini, text);
  MruList list(ini);
  list.MruLoad();
  return list;
}

std::vector<std::string> Entries(const MruList& list) {
  // Only the first count() slots are entries; the rest must be empty and are checked separately.
  return std::vector<std::string>(list.slots().begin(), list.slots().begin() + list.count());
}

TEST(MruList, MissingFileIsAnEmptyList) {
  TempDir dir;
  MruList list(dir.file("MruFile.ini"));
  list.MruLoad();
  EXPECT_EQ(list.count(), 0);
  for (const auto& s : list.slots()) EXPECT_TRUE(s.empty());
}

struct AddCase {
  const char* name;
  std::vector<std::string> before;
  std::string added;
  std::vector<std::string> after;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class MruAddTest : public testing::TestWithParam<AddCase> {};

// A second MruList reloads the file, so MruAdd must already have saved the new order.
TEST_P(MruAddTest, MovesThePathToTheTopAndShiftsTheRest) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  MruList list = ListWith(ini, GetParam().before);
  ASSERT_TRUE(list.MruAdd(GetParam().added).ok());
  EXPECT_EQ(Entries(list), GetParam().after);
  for (int i = list.count(); i < kMruSlots; ++i) EXPECT_TRUE(list.slot(i).empty());

  MruList reloaded(ini);
  reloaded.MruLoad();
  EXPECT_EQ(Entries(reloaded), GetParam().after);
}

// A listed path moves to the top, and only the entries above it shift down: for ThirdOfFour, /c
// leaves slot 3, /a and /b move down, and /d stays. A fifth path drops the oldest, paths compare
// byte for byte, and leading blanks are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, MruAddTest,
    testing::Values(AddCase{"IntoEmpty", {}, "/a", {"/a"}},
                    AddCase{"NewOnTop", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
                    AddCase{"SecondOfTwo", {"/a", "/b"}, "/b", {"/b", "/a"}},
                    AddCase{"ThirdOfFour", {"/a", "/b", "/c", "/d"}, "/c", {"/c", "/a", "/b", "/d"}},
                    AddCase{"FourthOfFour", {"/a", "/b", "/c", "/d"}, "/d", {"/d", "/a", "/b", "/c"}},
                    AddCase{"FifthDropsOldest", {"/a", "/b", "/c", "/d"}, "/e",
                            {"/e", "/a", "/b", "/c"}},
                    AddCase{"CaseMatters", {"/a"}, "/A", {"/A", "/a"}},
                    AddCase{"ChinesePath", {"/a"}, "/数据/一号楼.KVRA", {"/数据/一号楼.KVRA", "/a"}},
                    AddCase{"LeadingBlank", {"/a"}, " /b", {" /b", "/a"}}),
    [](const testing::TestParamInfo<AddCase>& info) { return info.param.name; });

// The file is deleted before re-adding the top path and must still be absent afterwards, so an
// unchanged list is not saved.
TEST(MruList, AddingTheMostRecentPathChangesNothingAndWritesNothing) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  MruList list = ListWith(ini, {"/a", "/b"});
  std::filesystem::remove(ini);
  ASSERT_TRUE(list.MruAdd("/a").ok());
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"/a", "/b"}));
  EXPECT_FALSE(std::filesystem::exists(ini));
}

// Clearing still writes all four keys, each empty, with FileNum=0.
TEST(MruList, ClearLeavesACountOfZeroAndFourEmptyKeys) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  MruList list = ListWith(ini, {"/a", "/b", "/c"});
  ASSERT_TRUE(list.MruClear().ok());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(FileText(ini), "[Mru File]\nFileNum=0\n1=\n2=\n3=\n4=\n");
}

// Saving with no file yet creates it with every key, unused ones left empty.
TEST(MruList, SaveOfANewFileWritesTheSectionWithAllKeys) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  MruList list(ini);
  ASSERT_TRUE(list.MruAdd("/x/y.KVRA").ok());
  EXPECT_EQ(FileText(ini), "[Mru File]\nFileNum=1\n1=/x/y.KVRA\n2=\n3=\n4=\n");
}

struct LoadCase {
  const char* name;
  std::string text;
  std::vector<std::string> entries;
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class MruLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(MruLoadTest, CountIsClampedAndSurplusKeysIgnored) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  WriteText(ini, GetParam().text);
  MruList list(ini);
  list.MruLoad();
  EXPECT_EQ(Entries(list), GetParam().entries);
  for (int i = list.count(); i < kMruSlots; ++i) EXPECT_TRUE(list.slot(i).empty());
}

// Six keys, two more than there are slots.
const std::string kSix = "1=/1\n2=/2\n3=/3\n4=/4\n5=/5\n6=/6\n";

// FileNum is clamped to 0 to 4: larger or overflowing counts give four, while negative or
// non-numeric ones give none. Leading digits are read, so 2x gives 2, and a missing count means
// none. Absent keys below the count and a 5000-byte path give empty slots without disturbing the
// others, and CRLF endings are stripped.
INSTANTIATE_TEST_SUITE_P(
    Cases, MruLoadTest,
    testing::Values(
        LoadCase{"Above4", "[Mru File]\nFileNum=6\n" + kSix, {"/1", "/2", "/3", "/4"}},
        LoadCase{"Huge", "[Mru File]\nFileNum=99999999999999999999\n" + kSix,
                 {"/1", "/2", "/3", "/4"}},
        LoadCase{"Negative", "[Mru File]\nFileNum=-3\n" + kSix, {}},
        LoadCase{"NotANumber", "[Mru File]\nFileNum=abc\n" + kSix, {}},
        LoadCase{"LeadingNumber", "[Mru File]\nFileNum=2x\n" + kSix, {"/1", "/2"}},
        LoadCase{"NoCount", "[Mru File]\n" + kSix, {}},
        LoadCase{"KeysMissing", "[Mru File]\nFileNum=3\n2=/2\n", {"", "/2", ""}},
        LoadCase{"OtherSection", "[Other]\nFileNum=2\n1=/1\n2=/2\n", {}},
        LoadCase{"WindowsLineEnds", "[Mru File]\r\nFileNum=2\r\n1=C:/a\r\n2=/b\r\n", {"C:/a", "/b"}},
        LoadCase{"OverlongPath", "[Mru File]\nFileNum=2\n1=/" + std::string(5000, 'p') + "\n2=/b\n",
                 {"", "/b"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Only the list's keys change: Window survives, and the new entry pushes /old to key 2.
TEST(MruList, SaveKeepsOtherContentOfTheFile) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  WriteText(ini, "[Window]\nx=10\n[Mru File]\nFileNum=1\n1=/old\n5=/surplus\n");
  MruList list(ini);
  list.MruLoad();
  ASSERT_TRUE(list.MruAdd("/new").ok());
  IniFile saved = IniFile::Parse(FileText(ini));
  EXPECT_EQ(saved.Get("Window", "x"), "10");
  EXPECT_EQ(saved.Get("Mru File", "FileNum"), "2");
  EXPECT_EQ(saved.Get("Mru File", "1"), "/new");
  EXPECT_EQ(saved.Get("Mru File", "2"), "/old");
  EXPECT_EQ(saved.Get("Mru File", "3"), "");
  EXPECT_EQ(saved.Get("Mru File", "4"), "");
}

// Empty, multi-line and over-long paths are refused, leaving both list and file unchanged. The
// last path is one byte over kMruMaxPathBytes.
TEST(MruList, PathsThatCannotBeKeptAreRefusedWithoutChange) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  MruList list = ListWith(ini, {"/a"});
  const std::string before = FileText(ini);
  EXPECT_FALSE(list.MruAdd("").ok());
  EXPECT_FALSE(list.MruAdd("/two\nlines").ok());
  EXPECT_FALSE(list.MruAdd("/" + std::string(kMruMaxPathBytes, 'p')).ok());
  EXPECT_EQ(Entries(list), std::vector<std::string>{"/a"});
  EXPECT_EQ(FileText(ini), before);
}

// A missing folder makes the save fail; MruAdd reports it but keeps the entry in memory.
TEST(MruList, FailedSaveIsReported) {
  TempDir dir;
  MruList list(dir.file("no-such-folder/MruFile.ini"));
  Status added = list.MruAdd("/a");
  EXPECT_FALSE(added.ok());
  EXPECT_EQ(list.count(), 1);  // the list in memory still has it
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Loading the fixture leaves its first slot empty and keeps the second. Adding a path shifts both
// down, the empty slot included, and a reload shows the same order.
TEST(MruCarriageReturn, AnEntryThatCannotBeStoredIsDroppedAndAddingStillWorks) {
  TempDir dir;
  const std::string ini = dir.file("MruFile.ini");
  const std::vector<char> fixture =
      ReadBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/robustness/mru-carriage-return/MruFile.ini");
  WriteBytes(ini, fixture);
  MruList list(ini);
  list.MruLoad();
  EXPECT_EQ(Entries(list), (std::vector<std::string>{"", "/data/b.KVRA"}));
  ASSERT_TRUE(list.MruAdd("/data/c.KVRA").ok());
  MruList again(ini);
  again.MruLoad();
  EXPECT_EQ(Entries(again), (std::vector<std::string>{"/data/c.KVRA", "", "/data/b.KVRA"}));
}

// After two Sets, the first 32 bytes, exactly the [Other] section and the comment, stay the same,
// and the new and changed keys read back.
TEST(IniCarriageReturn, HandEditedLinesRoundTripUnchanged) {
  // CRLF lines, a line with an extra carriage return, a last line without a line ending.
  const std::string text =
      "[Other]\r\nkey=value\r\r\n; comment\r\n[Mru File]\r\nFileNum=1\r\n1=/a.KVRA";
  EXPECT_EQ(IniFile::Parse(text).Serialize(), text);
  IniFile ini = IniFile::Parse(text);
  ASSERT_TRUE(ini.Set("Mru File", "FileNum", "2"));
  ASSERT_TRUE(ini.Set("Mru File", "2", "/b.KVRA"));
  const std::string saved = ini.Serialize();
  EXPECT_EQ(saved.substr(0, 32), "[Other]\r\nkey=value\r\r\n; comment\r\n");
  IniFile reread = IniFile::Parse(saved);
  EXPECT_EQ(reread.Serialize(), saved);  // a second save changes nothing
  EXPECT_EQ(*reread.Get("Mru File", "FileNum"), "2");
  EXPECT_EQ(*reread.Get("Mru File", "1"), "/a.KVRA");
  EXPECT_EQ(*reread.Get("Mru File", "2"), "/b.KVRA");
}

}  // namespace
}  // namespace korvane
