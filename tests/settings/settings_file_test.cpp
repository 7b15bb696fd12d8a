/*
 * Tests for the 108-byte settings record. LoadSettings keeps a file of exactly 108 bytes as it is.
 * Any other length, including a missing file, gets the reset fields applied over whatever bytes
 * were read, and the file is rewritten at 108 bytes, with the rewrite outcome reported separately
 * in LoadedSettings. SaveSettings writes only into an existing file. A rangeOption above 2 is read
 * as 2 in memory while the file keeps the stored byte. The password is kept scrambled and checked
 * through PasswordMatches.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "settings/password.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// Copies at most one record's worth of bytes; a shorter vector leaves the remaining fields zero.
SettingsRecord RecordOf(const std::vector<char>& bytes) {
  SettingsRecord r{};
  std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  return r;
}

// The fields set whenever defaults are applied, whether the file is missing, short or long.
void ExpectResetFields(const SettingsRecord& r) {
  EXPECT_EQ(r.marker, 100);
  EXPECT_EQ(r.rangeOption, 0);
  EXPECT_EQ(r.serialPort, 0);
  EXPECT_EQ(r.confidenceIndex, 0);
  EXPECT_EQ(r.quantileIndex, 0);
  EXPECT_EQ(r.pageLayout, 1);
  EXPECT_EQ(r.ageCorrection, 0);
  EXPECT_EQ(r.highlightDiscarded, 1);
  EXPECT_TRUE(PasswordMatches(r.password, "4069"));
}

TEST(SettingsFile, MissingFileGetsDefaultsAndIsWrittenWith108Bytes) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.defaultsApplied);
  EXPECT_TRUE(loaded.rewrite.ok()) << loaded.rewrite.error();
  ExpectResetFields(loaded.record);
  // Everything the defaults do not name is zero.
  EXPECT_EQ(loaded.record.basisIndex, 0);
  EXPECT_EQ(loaded.record.showCarbonation, 0);
  EXPECT_TRUE(std::all_of(std::begin(loaded.record.reserved39), std::end(loaded.record.reserved39),
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(loaded.record.checkPromptOff, 0);

  std::vector<char> file = ReadBytes(path);
  // Even a missing file leads to a written file of exactly 108 bytes holding the in-memory record.
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(std::memcmp(file.data(), &loaded.record, 108), 0);
  // The password is stored scrambled: the plain text appears nowhere in the file.
  EXPECT_EQ(std::search(file.begin(), file.end(), std::begin("4069"), std::end("4069") - 1),
            file.end());
}

TEST(SettingsFile, FileOfExactly108BytesIsTakenAsItIs) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  std::vector<char> bytes(108);
  // The pattern i * 7 + 1 gives neighbouring bytes different values. Byte 4 is rangeOption, and
  // the pattern's 29 there would be read as 2, which would break the byte comparison.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 1);
  bytes[4] = 1;  // a valid rangeOption
  WriteBytes(path, bytes);

  LoadedSettings loaded = LoadSettings(path);
  EXPECT_FALSE(loaded.defaultsApplied);
  EXPECT_EQ(std::memcmp(&loaded.record, bytes.data(), 108), 0);
  // An exact-length file is neither changed nor rewritten.
  EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(SettingsFile, ShortFileKeepsItsBytesExceptTheResetFieldsAndGrowsTo108) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  std::vector<char> bytes(50);
  // Bytes 0xA0 + i show which offsets survive. basisIndex reading 0xA6 means it sits at byte 6,
  // and the later fields sit at bytes 29 to 37.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA0 + i);
  WriteBytes(path, bytes);

  LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.defaultsApplied);
  ExpectResetFields(loaded.record);
  const SettingsRecord& r = loaded.record;
  EXPECT_EQ(r.basisIndex, 0xA6);
  EXPECT_EQ(r.reportFormat, 0xA0 + 29);
  EXPECT_EQ(r.reportVariant, 0xA0 + 30);
  EXPECT_EQ(r.printOption, 0xA0 + 31);
  EXPECT_EQ(r.perAreaAngle, 0xA0 + 33);
  EXPECT_EQ(r.perAreaSurface, 0xA0 + 34);
  EXPECT_EQ(r.showCarbonation, 0xA0 + 36);
  EXPECT_EQ(r.reserved37, 0xA0 + 37);
  for (int i = 39; i < 50; ++i) EXPECT_EQ(r.reserved39[i - 39], 0xA0 + i) << i;
  // Bytes 50 to 106 were never in the file, so they stay zero, as does checkPromptOff at byte 107.
  for (int i = 50; i < 107; ++i) EXPECT_EQ(r.reserved39[i - 39], 0) << i;
  EXPECT_EQ(r.checkPromptOff, 0);

  std::vector<char> file = ReadBytes(path);
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(std::memcmp(file.data(), &r, 108), 0);
}

TEST(SettingsFile, LongFileIsCutTo108BytesWithDefaultsApplied) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  // All 300 bytes are 0x11. Bytes inside the first 108 that are not reset keep 0x11, including the
  // last one (checkPromptOff), and the rest are cut off.
  std::vector<char> bytes(300, '\x11');
  WriteBytes(path, bytes);

  LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.defaultsApplied);
  ExpectResetFields(loaded.record);
  EXPECT_EQ(loaded.record.basisIndex, 0x11);
  EXPECT_EQ(loaded.record.checkPromptOff, 0x11);
  EXPECT_EQ(ReadBytes(path).size(), 108u);
}

struct RangeCase {
  uint8_t stored;
  uint8_t expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const RangeCase& c, std::ostream* os) { *os << "stored " << static_cast<int>(c.stored); }

class RangeOptionTest : public testing::TestWithParam<RangeCase> {};

// Stored 0, 1 and 2 read as themselves, and 3 to 0xFF read as 2. The file's byte 4 must still hold
// the stored value afterwards.
TEST_P(RangeOptionTest, OutOfRangeReadsAsTwoInMemoryOnly) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  SettingsRecord r{};
  ApplySettingsDefaults(r);
  r.rangeOption = GetParam().stored;
  WriteBytes(path, &r, sizeof r);

  LoadedSettings loaded = LoadSettings(path);
  EXPECT_EQ(loaded.record.rangeOption, GetParam().expected);
  // Only a write at one of the saving moments carries the corrected value to the file.
  EXPECT_EQ(static_cast<uint8_t>(ReadBytes(path)[4]), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Values, RangeOptionTest,
                         testing::Values(RangeCase{0, 0}, RangeCase{1, 1}, RangeCase{2, 2},
                                         RangeCase{3, 2}, RangeCase{7, 2}, RangeCase{0x7F, 2},
                                         RangeCase{0x80, 2}, RangeCase{0xFF, 2}),
                         [](const testing::TestParamInfo<RangeCase>& info) {
                           // Names the cases by decimal value, for example Stored255.
                           return "Stored" + std::to_string(info.param.stored);
                         });

TEST(SettingsFile, SaveWritesTheWholeRecordAndLoadReadsItBack) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  // Loading the missing file creates it with defaults, which SaveSettings needs because it writes
  // only into an existing file.
  SettingsRecord r = LoadSettings(path).record;
  r.serialPort = 3;
  r.basisIndex = 2;
  r.showCarbonation = 1;
  r.reserved37 = 0x5C;
  r.reserved39[10] = 0x33;
  StorePassword(r, ScramblePassword("abc"));
  ASSERT_TRUE(SaveSettings(path, r).ok());

  LoadedSettings again = LoadSettings(path);
  // The saved file is exactly 108 bytes, so reloading applies no defaults and returns the record
  // unchanged.
  EXPECT_FALSE(again.defaultsApplied);
  EXPECT_EQ(std::memcmp(&again.record, &r, sizeof r), 0);
  EXPECT_EQ(RecordOf(ReadBytes(path)).basisIndex, 2);
}

TEST(SettingsFile, SaveWritesOnlyIntoAnExistingFile) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  SettingsRecord r{};
  ApplySettingsDefaults(r);
  // With no file present, the save fails and must not create one.
  Status saved = SaveSettings(path, r);
  EXPECT_FALSE(saved.ok());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SettingsFile, UnwritableLocationStillGivesDefaultsInMemory) {
  TempDir dir;
  // The folder is missing, so the rewrite fails, yet the defaults are still applied to the record
  // in memory.
  const std::string path = dir.file("missing-folder/tarn.ini");
  LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.defaultsApplied);
  EXPECT_FALSE(loaded.rewrite.ok());
  ExpectResetFields(loaded.record);
}

TEST(SettingsFile, DirectoryInPlaceOfTheFileIsNotRead) {
  TempDir dir;
  const std::string path = dir.file("tarn.ini");
  // A directory at the path is treated like a missing file: defaults apply, the rewrite fails, and
  // the directory is left in place.
  std::filesystem::create_directory(path);
  LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.defaultsApplied);
  EXPECT_FALSE(loaded.rewrite.ok());
  ExpectResetFields(loaded.record);
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace korvane
