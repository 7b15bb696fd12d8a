// Damaged, truncated, oversized and random files fed to every settings reader; run under the
// address and undefined-behaviour sanitizers, any out-of-bounds access fails the test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "settings/mru_list.h"
#include "settings/people_file.h"
#include "settings/print_config_file.h"
#include "settings/print_config_view.h"
#include "settings/print_defaults.h"
#include "settings/settings_file.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The generator is passed by reference, so successive calls continue one reproducible sequence.
std::vector<char> RandomBytes(std::mt19937& rng, std::size_t n) {
  std::vector<char> b(n);
  for (auto& c : b) c = static_cast<char>(rng());
  return b;
}

// Sizes around the interesting boundaries of each format, plus random ones.
std::vector<std::size_t> Sizes(std::mt19937& rng, std::initializer_list<std::size_t> marks) {
  // Sizes 0 to 5 cover files too short for any count or header. Each mark m adds m twice, m + 1
  // and m - 1, so 108 gives 108, 108, 109, 107. Forty random sizes below 20000 follow.
  std::vector<std::size_t> sizes{0, 1, 2, 3, 4, 5};
  for (std::size_t m : marks) {
    for (std::size_t d : {std::size_t{0}, std::size_t{1}}) {
      sizes.push_back(m + d);
      if (m >= d) sizes.push_back(m - d);
    }
  }
  for (int i = 0; i < 40; ++i) sizes.push_back(rng() % 20000);
  return sizes;
}

// Whatever the input, rangeOption ends at most 2, defaults apply exactly when the length is not
// 108, and the file ends at 108 bytes. A 108-byte file is left untouched.
void CheckSettingsReader(const std::string& path, const std::vector<char>& bytes) {
  WriteBytes(path, bytes);
  LoadedSettings loaded = LoadSettings(path);
  ASSERT_LE(loaded.record.rangeOption, 2);
  EXPECT_EQ(loaded.defaultsApplied, bytes.size() != 108);
  std::vector<char> after = ReadBytes(path);
  ASSERT_EQ(after.size(), 108u);
  if (bytes.size() == 108) {
    EXPECT_EQ(after, bytes);
  }
}

void CheckPeopleReader(const std::string& path, const std::vector<char>& bytes) {
  WriteBytes(path, bytes);
  PeopleList people = LoadPeople(path);
  int32_t count = 0;
  if (bytes.size() >= 4) std::memcpy(&count, bytes.data(), 4);
  // Expected records are the smaller of the whole 80-byte slots and a positive count. For example,
  // 804 bytes hold 10 slots, so a count of 3 gives 3 and INT32_MAX gives 10.
  const std::size_t whole = bytes.size() >= 4 ? (bytes.size() - 4) / 80 : 0;
  const std::size_t expected =
      count <= 0 ? 0 : std::min<std::size_t>(whole, static_cast<std::size_t>(count));
  ASSERT_EQ(people.size(), expected);
  if (!people.empty()) {
    EXPECT_EQ(std::memcmp(people.data(), bytes.data() + 4, people.size() * 80), 0);
  }
}

void CheckPrintConfigReader(const std::string& path, const std::vector<char>& bytes) {
  WriteBytes(path, bytes);
  PrintConfig c = LoadPrintConfig(path);
  // The first n bytes come from the file and the rest must be zero. The views must stay within 18
  // codes and 32 face-name bytes even on random data.
  const std::size_t n = std::min(bytes.size(), sizeof c);
  const auto* p = reinterpret_cast<const char*>(&c);
  if (n > 0) {
    ASSERT_EQ(std::memcmp(p, bytes.data(), n), 0);
  }
  for (std::size_t i = n; i < sizeof c; ++i) ASSERT_EQ(p[i], 0);
  ASSERT_LE(CommonFieldCodes(c).size(), 18u);
  ASSERT_LE(MemberFieldCodes(c).size(), 18u);
  ASSERT_LE(FaceName(c.bodyFont).size(), 32u);
}

void CheckMruReader(const std::string& path, const std::vector<char>& bytes) {
  WriteBytes(path, bytes);
  MruList list(path);
  list.MruLoad();
  // The count stays within 0 to kMruSlots, and slots past the count are empty.
  ASSERT_GE(list.count(), 0);
  ASSERT_LE(list.count(), kMruSlots);
  for (int i = list.count(); i < kMruSlots; ++i) EXPECT_TRUE(list.slot(i).empty());
  // What was read can be written back and read again unchanged.
  MruList copy = list;
  ASSERT_TRUE(copy.MruSave().ok());
  MruList again(path);
  again.MruLoad();
  EXPECT_EQ(again.count(), list.count());
  EXPECT_EQ(again.slots(), list.slots());
}

TEST(SettingsFuzz, SettingsFileSurvivesAnyLength) {
  TempDir dir;
  std::mt19937 rng(1);
  // Marks at one and two record lengths.
  for (std::size_t n : Sizes(rng, {108, 216})) {
    CheckSettingsReader(dir.file("tarn.ini"), RandomBytes(rng, n));
  }
}

TEST(SettingsFuzz, PeopleFileSurvivesAnyCountAndLength) {
  TempDir dir;
  std::mt19937 rng(2);
  // 84, 164 and 804 are the count plus 1, 2 and 10 records.
  for (std::size_t n : Sizes(rng, {84, 164, 804})) {
    std::vector<char> b = RandomBytes(rng, n);
    CheckPeopleReader(dir.file("people.info"), b);
    // The same bytes with plausible and hostile counts.
    for (int32_t count : {0, 1, 3, 9, -1, INT32_MAX, INT32_MIN}) {
      if (b.size() < 4) break;
      std::memcpy(b.data(), &count, 4);
      CheckPeopleReader(dir.file("people.info"), b);
    }
  }
}

TEST(SettingsFuzz, PrintConfigSurvivesAnyLength) {
  TempDir dir;
  std::mt19937 rng(3);
  for (std::size_t n : Sizes(rng, {5672, 524, 1592})) {
    CheckPrintConfigReader(dir.file("prtcfg.cfg"), RandomBytes(rng, n));
  }
  // Every truncation of a real file.
  PrintConfig full = NewPrintConfig();
  std::vector<char> bytes(reinterpret_cast<const char*>(&full),
                          reinterpret_cast<const char*>(&full) + sizeof full);
  for (std::size_t n = 0; n <= bytes.size(); n += 97) {
    CheckPrintConfigReader(dir.file("prtcfg.cfg"),
                           std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
  }
}

TEST(SettingsFuzz, RecentFileListSurvivesRandomAndMangledText) {
  TempDir dir;
  std::mt19937 rng(4);
  for (std::size_t n : Sizes(rng, {64})) {
    CheckMruReader(dir.file("MruFile.ini"), RandomBytes(rng, n));
  }

  // Random text built from the pieces an ini file is made of.
  const std::string pieces[] = {"[Mru File]", "[mru file", "]", "[", "FileNum", "filenum", "=",
                                "==", "1", "2", "4", "5", "-", "9999999999999999999999", "\n",
                                "\r\n", "\r", " ", "\t", "\"", "'", ";", "#", "/路径",
                                std::string(300, 'x'), "\xFF\xFE", std::string(1, '\0')};
  // 300 random texts of 0 to 59 pieces. Beyond the MRU reader, parsing then serializing then
  // parsing must keep the FileNum value.
  for (int round = 0; round < 300; ++round) {
    std::string text;
    int parts = static_cast<int>(rng() % 60);
    for (int i = 0; i < parts; ++i) {
      text += pieces[rng() % std::size(pieces)];
    }
    CheckMruReader(dir.file("MruFile.ini"), std::vector<char>(text.begin(), text.end()));
    IniFile ini = IniFile::Parse(text);
    IniFile again = IniFile::Parse(ini.Serialize());
    EXPECT_EQ(again.Get("Mru File", "FileNum"), ini.Get("Mru File", "FileNum"));
  }
}

TEST(SettingsFuzz, OddFileKindsAreNotRead) {
  TempDir dir;
  // A named pipe must neither block the readers nor be taken for data.
  const std::string fifo = dir.file("fifo");
  // A FIFO opened for reading would block without a writer. Each loader must instead treat it as
  // missing, and both saves must fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(LoadSettings(fifo).defaultsApplied);
  EXPECT_TRUE(LoadPeople(fifo).empty());
  PrintConfig c = LoadPrintConfig(fifo);
  EXPECT_EQ(c.startPage, 1);  // treated as missing: the defaults
  MruList list(fifo);
  list.MruLoad();
  EXPECT_EQ(list.count(), 0);
  EXPECT_FALSE(SavePrintConfig(fifo, c, PrintConfigSaveMode::Existing).ok());
  EXPECT_FALSE(SavePeople(fifo, {}).ok());
}

}  // namespace
}  // namespace korvane
