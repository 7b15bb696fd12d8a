/*
 * Tests for the print configuration, a fixed PrintConfig record that SavePrintConfig writes as
 * 5672 raw bytes and LoadPrintConfig reads back. RandomConfig fills every byte, so any change
 * outside the intended fields shows up, and DefaultedRanges lists the byte spans that
 * ApplyPrintDefaults may change. Loading pads short files with zeros and ignores bytes past the
 * record. Create mode makes a missing file but never shortens a longer one, while Existing mode
 * writes only into a file that already exists. Staff copying and the bounded views of counts and
 * font names are checked too.
 */
#include "settings/print_config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "records/gbk_text.h"
#include "settings/print_config_view.h"
#include "settings/print_defaults.h"
#include "settings/staff_copy.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// The fixed seed makes each test reproducible. Writing raw bytes also fills padding, so later
// memcmp calls cover the whole record.
PrintConfig RandomConfig(unsigned seed) {
  std::mt19937 rng(seed);
  PrintConfig c;
  auto* p = reinterpret_cast<unsigned char*>(&c);
  for (std::size_t i = 0; i < sizeof c; ++i) p[i] = static_cast<unsigned char>(rng());
  return c;
}

bool SameBytes(const PrintConfig& a, const PrintConfig& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The project's name and testing body are filled in when a page is printed.
const std::string kHeader = "工程名称：{工程名称}    检测单位：{检测单位}";
// The labels are followed by runs of 6, 8, 8 and 8 spaces, and the default footer text must match
// this exactly.
const std::string kFooter = "检测：" + std::string(6, ' ') + "审核：" + std::string(8, ' ') +
                            "计算：" + std::string(8, ' ') + "日期：" + std::string(8, ' ');

// The values that ApplyPrintDefaults and a load from a missing file must both give.
void ExpectDefaultValues(const PrintConfig& c) {
  EXPECT_EQ(c.printPageNumber, 1);
  EXPECT_EQ(c.printHeader, 1);
  EXPECT_EQ(c.printFooter, 1);
  EXPECT_EQ(c.pageNumberPosition, 0);
  EXPECT_EQ(c.headerPosition, 0);
  EXPECT_EQ(c.footerPosition, 0);
  EXPECT_EQ(c.pageNumberFormat, 5);  // "第1页 共N页"
  EXPECT_EQ(c.totalPages, 0);         // N is the job's last page
  EXPECT_EQ(c.startPage, 1);
  EXPECT_EQ(c.headerHeight, 10);
  EXPECT_EQ(c.footerHeight, 22);  // footer text above, signatures with pictures below
  EXPECT_EQ(FieldUtf8(c.headerText), kHeader);
  EXPECT_EQ(FieldUtf8(c.footerText), kFooter);
  EXPECT_EQ(c.printSummary, 1);
  EXPECT_EQ(c.printRecordTable, 1);
  EXPECT_EQ(c.printCalcTable, 1);
  EXPECT_EQ(c.rowHeight, 8);
  EXPECT_EQ(c.marginTop, 12);
  EXPECT_EQ(c.marginBottom, 10);
  EXPECT_EQ(c.marginLeft, 15);
  EXPECT_EQ(c.marginRight, 15);
  EXPECT_EQ(c.gutter, 5);
  EXPECT_EQ(c.gutterPosition, 1);  // bound on the left
}

// Byte ranges of the fields "恢复默认设置" sets.
std::vector<std::pair<std::size_t, std::size_t>> DefaultedRanges() {
  // Each pair is a start offset and a byte count. The counts are fixed numbers, so a layout change
  // to these fields must be carried over here.
  return {{offsetof(PrintConfig, printPageNumber), 7},
          {offsetof(PrintConfig, totalPages), 16},
          {offsetof(PrintConfig, headerText), 400},
          {offsetof(PrintConfig, printSummary), 3},
          {offsetof(PrintConfig, rowHeight), 25}};
}

// An offset counts as defaulted when it falls in [start, start + size) of any range.
bool IsDefaulted(std::size_t offset) {
  for (auto [start, size] : DefaultedRanges()) {
    if (offset >= start && offset < start + size) return true;
  }
  return false;
}

TEST(PrintDefaults, ButtonSetsItsFieldsAndLeavesEveryOtherByte) {
  const PrintConfig before = RandomConfig(7);
  PrintConfig after = before;
  // Starting from random bytes, the defaults must set their fields and leave every byte outside
  // DefaultedRanges exactly as it was.
  ApplyPrintDefaults(after);
  ExpectDefaultValues(after);
  const auto* a = reinterpret_cast<const unsigned char*>(&before);
  const auto* b = reinterpret_cast<const unsigned char*>(&after);
  for (std::size_t i = 0; i < sizeof before; ++i) {
    if (!IsDefaulted(i)) {
      EXPECT_EQ(a[i], b[i]) << "offset " << i;
    }
  }
}

TEST(PrintConfigFile, MissingFileStartsFromTheDefaultsWithAReadableFont) {
  TempDir dir;
  const std::string path = dir.file("prtcfg.cfg");
  PrintConfig c = LoadPrintConfig(path);
  ExpectDefaultValues(c);
  // All three fonts get the same face, a nonzero height, weight 400 and no italic.
  for (const LogFont* f : {&c.bodyFont, &c.headerFooterFont, &c.tableHeaderFont}) {
    EXPECT_EQ(FaceName(*f), "WenQuanYi Micro Hei");
    EXPECT_NE(f->height, 0);
    EXPECT_EQ(f->weight, 400);
    EXPECT_EQ(f->italic, 0);
  }
  // The header lines above each member and on the summary.
  EXPECT_EQ(std::vector<uint8_t>(c.memberFields, c.memberFields + c.memberFieldCount),
            (std::vector<uint8_t>{0, 17, 2, 3, 5, 6}));
  // Each list is read only up to its stored count, so this also checks the counts, 6 for both
  // lists.
  EXPECT_EQ(std::vector<uint8_t>(c.commonFields, c.commonFields + c.commonFieldCount),
            (std::vector<uint8_t>{0, 9, 10, 6, 1, 17}));
  // Members added before any template was kept follow the national standard.
  EXPECT_EQ(c.memberTemplate.standard, kDefaultStandard);
  // Zero everywhere else.
  const auto* p = reinterpret_cast<const unsigned char*>(&c);
  // The absolute offset of the nested field is the outer field's offset plus the field's offset
  // inside MemberRecord.
  const std::size_t templateStandard = offsetof(PrintConfig, memberTemplate) + offsetof(MemberRecord, standard);
  const std::size_t fontsStart = offsetof(PrintConfig, bodyFont);
  const std::size_t fontsEnd = offsetof(PrintConfig, printFormat);
  // The zero check below skips every byte before printAgeAfterDate, which covers the two field
  // lists and whatever precedes them.
  const std::size_t fieldListsEnd = offsetof(PrintConfig, printAgeAfterDate);
  // Defaulted spans, the font block and the template standard are skipped. Every other byte at or
  // after printAgeAfterDate must be zero.
  for (std::size_t i = 0; i < sizeof c; ++i) {
    if (!IsDefaulted(i) && (i < fontsStart || i >= fontsEnd) && i >= fieldListsEnd &&
        (i < templateStandard || i >= templateStandard + sizeof c.memberTemplate.standard)) {
      EXPECT_EQ(p[i], 0) << "offset " << i;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(path));  // loading never creates the file
}

TEST(PrintConfigFile, RoundTripKeepsEveryByte) {
  TempDir dir;
  const std::string path = dir.file("prtcfg.cfg");
  const PrintConfig c = RandomConfig(11);
  ASSERT_TRUE(SavePrintConfig(path, c, PrintConfigSaveMode::Create).ok());
  // The saved file is exactly one record long.
  EXPECT_EQ(ReadBytes(path).size(), 5672u);
  EXPECT_TRUE(SameBytes(LoadPrintConfig(path), c));
}

TEST(PrintConfigFile, ShortFileFillsOnlyItsLength) {
  // Lengths 0, 1, 600 and 5671 (one byte short of a record). Only the first length bytes are
  // written, and the rest of the loaded record must be zero, not defaults.
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{600}, std::size_t{5671}}) {
    TempDir dir;
    const std::string path = dir.file("prtcfg.cfg");
    const PrintConfig full = RandomConfig(static_cast<unsigned>(length));
    WriteBytes(path, &full, length);
    PrintConfig c = LoadPrintConfig(path);
    const auto* p = reinterpret_cast<const unsigned char*>(&c);
    const auto* f = reinterpret_cast<const unsigned char*>(&full);
    EXPECT_EQ(std::memcmp(p, f, length), 0) << length;
    // ASSERT stops at the first nonzero byte instead of reporting thousands of them.
    for (std::size_t i = length; i < sizeof c; ++i) ASSERT_EQ(p[i], 0) << length << " at " << i;
  }
}

TEST(PrintConfigFile, LongerFileGivesItsFirst5672Bytes) {
  TempDir dir;
  const std::string path = dir.file("prtcfg.cfg");
  const PrintConfig c = RandomConfig(3);
  // The 100 extra 0x5A bytes past the record must not reach the loaded config.
  std::vector<char> bytes(sizeof c + 100, '\x5A');
  std::memcpy(bytes.data(), &c, sizeof c);
  WriteBytes(path, bytes);
  EXPECT_TRUE(SameBytes(LoadPrintConfig(path), c));
}

TEST(PrintConfigFile, ModeCreateMakesAMissingFileAndNeverShortens) {
  TempDir dir;
  const std::string path = dir.file("prtcfg.cfg");
  // With a 6000-byte file, saving overwrites the first 5672 bytes and must leave the last 328
  // bytes of 0x42 in place.
  std::vector<char> longer(6000, '\x42');
  WriteBytes(path, longer);
  const PrintConfig c = RandomConfig(5);
  ASSERT_TRUE(SavePrintConfig(path, c, PrintConfigSaveMode::Create).ok());
  std::vector<char> file = ReadBytes(path);
  ASSERT_EQ(file.size(), 6000u);
  EXPECT_EQ(std::memcmp(file.data(), &c, sizeof c), 0);
  EXPECT_TRUE(std::all_of(file.begin() + 5672, file.end(), [](char b) { return b == '\x42'; }));
}

TEST(PrintConfigFile, ModeExistingWritesNothingWhenTheFileIsMissing) {
  TempDir dir;
  const std::string path = dir.file("prtcfg.cfg");
  const PrintConfig c = RandomConfig(9);
  // Existing mode fails on a missing file and must not create it.
  EXPECT_FALSE(SavePrintConfig(path, c, PrintConfigSaveMode::Existing).ok());
  EXPECT_FALSE(std::filesystem::exists(path));

  // Once a file exists, even one shorter than the record, Existing mode writes the whole record so
  // it reads back byte for byte.
  WriteBytes(path, std::vector<char>(100, '\x01'));
  ASSERT_TRUE(SavePrintConfig(path, c, PrintConfigSaveMode::Existing).ok());
  EXPECT_TRUE(SameBytes(LoadPrintConfig(path), c));
}

TEST(PrintConfigFile, FailedSaveIsReported) {
  TempDir dir;
  EXPECT_FALSE(SavePrintConfig(dir.file("no-such-folder/prtcfg.cfg"), PrintConfig{},
                               PrintConfigSaveMode::Create)
                   .ok());
}

TEST(StaffCopy, CopiesSlotsZeroToSixOnly) {
  StaffNames staff{};
  for (int s = 0; s < kStaffSlots; ++s) {
    ASSERT_TRUE(SetFieldUtf8(staff.slot[s], "人员" + std::to_string(s)).ok());
  }
  const PrintConfig before = RandomConfig(13);
  PrintConfig c = before;
  CopyStaffToPrintConfig(staff, c);
  // Each copied slot is compared over 10 bytes. The untouched-byte check below skips 70 bytes from
  // staffCopy, that is 7 slots of 10.
  for (int s = 0; s < kStaffCopySlots; ++s) {
    EXPECT_EQ(std::memcmp(c.staffCopy[s], staff.slot[s], 10), 0) << s;
    EXPECT_EQ(FieldUtf8(c.staffCopy[s]), "人员" + std::to_string(s));
  }
  const auto* a = reinterpret_cast<const unsigned char*>(&before);
  const auto* b = reinterpret_cast<const unsigned char*>(&c);
  const std::size_t start = offsetof(PrintConfig, staffCopy);
  for (std::size_t i = 0; i < sizeof c; ++i) {
    if (i < start || i >= start + 70) {
      EXPECT_EQ(a[i], b[i]) << i;
    }
  }
}

TEST(PrintConfigView, CountsAndFaceNamesStayInsideTheirFields) {
  PrintConfig c{};
  // Views clamp counts: a member count of 200 yields 18 codes. A face name with no terminator
  // yields all 32 bytes, and an all-zero one yields an empty string.
  c.commonFieldCount = 3;
  c.memberFieldCount = 200;
  std::memset(c.bodyFont.faceName, 'F', sizeof c.bodyFont.faceName);
  EXPECT_EQ(CommonFieldCodes(c).size(), 3u);
  EXPECT_EQ(MemberFieldCodes(c).size(), 18u);
  EXPECT_EQ(FaceName(c.bodyFont).size(), 32u);
  EXPECT_EQ(FaceName(c.headerFooterFont), "");
}

}  // namespace
}  // namespace korvane
