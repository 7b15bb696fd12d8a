/*
 * Tests the record helpers: UTF-8 text stored in fixed-size GBK fields and cut at whole
 * characters, date formatting and parsing, the member's age in days, design-grade numbers and list
 * lookups, and the byte layout of the member record.
 */
#include <gtest/gtest.h>

#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {
namespace {

// The short name holds 8 GBK bytes. Twelve Chinese characters are 24 bytes and keep 4. "A一二三四" is
// 9 bytes; A plus three characters is 7, and the next character would need bytes 8 and 9.
TEST(GbkText, NewMemberShortNameKeepsWholeCharacters) {
  struct Case {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"KL-1", "KL-1"},
      {"12345678", "12345678"},
      {"一二三四五六七八九十壹贰", "一二三四"},  // 24 bytes -> 8
      {"A一二三四", "A一二三"},                 // 9 bytes; the 4th character would split
  };
  for (const auto& c : cases) {
    MemberRecord m = MakeEmptyMember();
    ASSERT_TRUE(NameNewMemberUtf8(m, c.name).ok());
    EXPECT_EQ(FieldUtf8(m.name), c.name);
    EXPECT_EQ(FieldUtf8(m.shortName), c.shortName) << c.name;
  }
}

// Only NameNewMemberUtf8 fills the short name; a later rename through SetFieldUtf8 leaves it
// unchanged.
TEST(GbkText, RenamingLeavesShortName) {
  MemberRecord m = MakeEmptyMember();
  ASSERT_TRUE(NameNewMemberUtf8(m, "梁一").ok());
  ASSERT_TRUE(SetFieldUtf8(m.name, "柱二十").ok());
  EXPECT_EQ(FieldUtf8(m.shortName), "梁一");
}

TEST(GbkText, TruncatesAtLastWholeCharacterOfField) {
  MemberRecord m = MakeEmptyMember();
  // designGrade holds 3 bytes of text: "C一" is 3 bytes, "一二" would be 4.
  ASSERT_TRUE(SetFieldUtf8(m.designGrade, "一二").ok());
  EXPECT_EQ(FieldUtf8(m.designGrade), "一");
  EXPECT_EQ(m.designGrade[2], '\0');
  ASSERT_TRUE(SetFieldUtf8(m.designGrade, "C30").ok());
  EXPECT_EQ(FieldUtf8(m.designGrade), "C30");
}

// Text GBK cannot encode is refused whole with an error naming GBK, and the field keeps its old
// text.
TEST(GbkText, TextGbkCannotHoldIsRefusedAndFieldKept) {
  MemberRecord m = MakeEmptyMember();
  ASSERT_TRUE(SetFieldUtf8(m.name, "原名").ok());
  Status s = SetFieldUtf8(m.name, "梁\xF0\x9F\x98\x80");  // an emoji
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.error().find("GBK"), std::string::npos);
  EXPECT_EQ(FieldUtf8(m.name), "原名");
}

TEST(GbkText, ByteLengthCountsChineseAsTwo) {
  // Two Chinese characters take 2 bytes each and "A1" one byte each: 2 + 2 + 1 + 1 = 6.
  EXPECT_EQ(*GbkByteLength("构件A1"), 6u);
  EXPECT_FALSE(GbkByteLength("\xF0\x9F\x98\x80").ok());
  // A trailing byte that decodes to nothing becomes U+FFFD instead of failing the conversion.
  EXPECT_EQ(GbkToUtf8Lossy("\xB9\xB9\xFF"), "构\xEF\xBF\xBD");
}

TEST(Dates, FormatsAndParses) {
  EXPECT_EQ(FormatDateUtf8({2021, 3, 4}), "2021年03月04日");
  EXPECT_EQ(GbkToUtf8Lossy(FormatDateGbk({2021, 3, 4})), "2021年03月04日");
  // 14 bytes are the four year digits, two each for month and day, and 2 bytes each for 年, 月 and
  // 日.
  EXPECT_EQ(FormatDateGbk({2021, 3, 4}).size(), 14u);
  // The two-digit year 23 is written as 2023.
  EXPECT_EQ(FormatInstrumentDateTime(23, 5, 6, 7, 8, 9), "2023-05-06 07:08:09");

  struct Case {
    const char* text;
    bool ok;
    CivilDate date;
  } cases[] = {
      {"2021年03月04日", true, {2021, 3, 4}},
      {"2021年3月4日", true, {2021, 3, 4}},
      {"2024-02-29", true, {2024, 2, 29}},
      {"2023-05-06 07:08:09", true, {2023, 5, 6}},
      {"2023-02-29", false, {}},
      {"2021年13月01日", false, {}},
      {"2021年03月04", false, {}},
      // A time of day after the 日, as records typed elsewhere carry it.
      {"2022年05月10日10:20:30", true, {2022, 5, 10}},
      {"2022年05月10日 10:20", true, {2022, 5, 10}},
      {"2022年05月10日24:00", false, {}},
      {"2022年05月10日10:2", false, {}},
      {"2022年05月10日上午", false, {}},
      {"2022年05月10日10:20:30x", false, {}},
      {"", false, {}},
      {"abc", false, {}},
  };
  for (const auto& c : cases) {
    // ParseRecordDate reads GBK bytes, so each case is converted first.
    auto gbk = Utf8ToGbk(c.text);
    ASSERT_TRUE(gbk.ok());
    auto d = ParseRecordDate(*gbk);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (d && c.ok) {
      EXPECT_EQ(*d, c.date) << c.text;
    }
  }
}

// 2020 is a leap year, so 2020-01-01 to 2021-01-01 is 366 days; the test time of 23:59:59 adds no
// day. An empty test date gives no age.
TEST(Dates, AgeInWholeDays) {
  MemberRecord m = MakeEmptyMember();
  ASSERT_TRUE(SetFieldUtf8(m.castDate, "2020年01月01日").ok());
  ASSERT_TRUE(SetFieldUtf8(m.testDate, "2021-01-01 23:59:59").ok());
  EXPECT_EQ(MemberAgeInDays(m), 366);
  ASSERT_TRUE(SetFieldUtf8(m.testDate, "").ok());
  EXPECT_FALSE(MemberAgeInDays(m).has_value());
}

TEST(Records, GradeNumberAndLists) {
  MemberRecord m = MakeEmptyMember();
  struct Case {
    const char* grade;
    int number;
    int listEntry;  // in the C15 … C80 list
  } cases[] = {{"C30", 30, 3}, {"C--", 0, -1}, {"", 0, -1}, {"C8", 8, -1}, {"C", 0, -1},
               {"C15", 15, 0}, {"C80", 80, 13}, {"C85", 85, -1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SetFieldUtf8(m.designGrade, c.grade).ok());
    EXPECT_EQ(GradeNumber(m), c.number) << c.grade;
    EXPECT_EQ(DesignGradeIndex(m), c.listEntry) << c.grade;
  }
  EXPECT_EQ(CalibrationValue(2), 80);
  EXPECT_EQ(DesignGradeText(13), "C80");
  EXPECT_EQ(ListText(kAngles, kHorizontalAngle), "水平0");
  // An index beyond the list gives an empty text.
  EXPECT_EQ(ListText(kSurfaces, 7), "");
}

// Area 70's 16 one-byte readings fill bytes 1372 to 1387, with 1372 = 252 + 70 × 16, so they end
// right before areaAngle at byte 1388.
TEST(Records, LastAreaOfSeventyOneStopsBeforeAreaAngle) {
  MemberRecord m = MakeEmptyMember();
  auto* bytes = reinterpret_cast<unsigned char*>(&m);
  for (int r = 0; r < 16; ++r) m.readings[70][r] = 99;
  EXPECT_EQ(bytes[1372], 99);
  EXPECT_EQ(bytes[1387], 99);
  EXPECT_EQ(bytes[1388], 0);  // areaAngle[0] untouched
  // 0xFF read as int8_t is -1 and means no reading; 120 quarter millimetres is 30.0 mm.
  EXPECT_EQ(CarbonationMm(static_cast<int8_t>(0xFF)), -1.0);
  EXPECT_EQ(CarbonationMm(120), 30.0);
}

}  // namespace
}  // namespace korvane
