/*
 * Checks the texts MemberRowText and AddedMemberRowText give one member-list row: row number with
 * a star when strength is below grade, name, area count, strength held to the 10.0–60.0 display
 * range, grade, percentage of grade and age in days. Every case is built by one helper, which
 * measures all ten areas so the strength is rated unless a case clears areas.
 */
#include "ui/panes/member_row_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// Dates default to empty, which the Age test shows gives "---"; the results of SetFieldUtf8 are
// discarded.
MemberRecord Member(float strength, const char* grade, const char* cast = "", const char* test = "") {
  MemberRecord m = MakeEmptyMember();
  (void)SetFieldUtf8(m.name, "梁1");
  (void)SetFieldUtf8(m.designGrade, grade);
  (void)SetFieldUtf8(m.castDate, cast);
  (void)SetFieldUtf8(m.testDate, test);
  m.areaCount = 10;
  for (int a = 0; a < 10; ++a) m.areaCarbonation[a] = 4;  // 1.0 mm everywhere: strengths count
  m.estimatedStrength = strength;
  return m;
}

TEST(MemberRowText, StrengthGradePercentAndStar) {
  struct Case {
    float s; const char* grade; int index;
    const char* c0; const char* c3; const char* c4; const char* c5;
  };
  // A NaN strength still shows "<10.0" but gets neither the star nor a percentage, while 0.0 gets
  // the star and no percentage.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Worked rows: 25.0 against C30 is 25/30 = 83.3%, below grade, so index 2 shows "3 *"; 9.96
  // shows "<10.0" but its percentage uses the true value, 9.96/30 = 33.2%; grades C90 and C10
  // become "C--".
  const Case cases[] = {
      {9.96f, "C30", 0, "1 *", "<10.0", "C30", " 33.2%"},
      {60.04f, "C30", 0, "1", ">60.0", "C30", "200.1%"},
      {60.0f, "C30", 0, "1", "60.0", "C30", "200.0%"},
      {25.0f, "C30", 2, "3 *", "25.0", "C30", " 83.3%"},
      {30.0f, "C30", 0, "1", "30.0", "C30", "100.0%"},
      {35.0f, "C90", 0, "1", "35.0", "C--", " --.-%"},
      {35.0f, "C10", 0, "1", "35.0", "C--", " --.-%"},
      {35.0f, "C--", 0, "1", "35.0", "C--", " --.-%"},
      {0.0f, "C25", 4, "5 *", "<10.0", "C25", " --.-%"},
      {nan, "C25", 0, "1", "<10.0", "C25", " --.-%"},
  };
  for (const auto& c : cases) {
    MemberRowTexts t = MemberRowText(Member(c.s, c.grade), c.index);
    EXPECT_EQ(t[0], c.c0) << c.s << c.grade;
    EXPECT_EQ(t[1], "梁1");
    EXPECT_EQ(t[2], "10");
    EXPECT_EQ(t[3], c.c3) << c.s << c.grade;
    EXPECT_EQ(t[4], c.c4) << c.s << c.grade;
    EXPECT_EQ(t[5], c.c5) << c.s << c.grade;
  }
}

TEST(MemberRowText, CarbonationFailingTheRulesShowsNoStrength) {
  // Carbonation measured in 1 of 10 areas: the strength is not rated, so neither strength,
  // percentage nor the below-grade star may appear; 3 of 10 areas are enough.
  struct Case { int measured; const char* c0; const char* c3; const char* c5; };
  // With 3 of 10 areas measured the strength counts: 29.0 against C30 gives 96.7% and a star.
  const Case cases[] = {{1, "1", "---", " --.-%"}, {0, "1", "---", " --.-%"}, {3, "1 *", "29.0", " 96.7%"}};
  for (const auto& c : cases) {
    MemberRecord m = Member(29.0f, "C30");
    for (int a = 0; a < 10; ++a) m.areaCarbonation[a] = a < c.measured ? 4 : -1;
    MemberRowTexts t = MemberRowText(m, 0);
    EXPECT_EQ(t[0], c.c0) << c.measured;
    EXPECT_EQ(t[3], c.c3) << c.measured;
    EXPECT_EQ(t[4], "C30");
    EXPECT_EQ(t[5], c.c5) << c.measured;
  }
}

// From the 4th of March to the 1st of April is 27 + 1 = 28 days; a test date on or before the cast
// date, an empty cast date or a two-digit dashed year give "---".
TEST(MemberRowText, Age) {
  struct Case { const char* cast; const char* test; const char* age; };
  const Case cases[] = {
      {"2021年03月04日", "2021年04月01日", "28"},
      {"2021年04月01日", "2021年03月04日", "---"},
      {"2021年04月01日", "2021年04月01日", "---"},
      {"", "2021年04月01日", "---"},
      {"2021年03月04日", "21-04-01 10:00:00", "---"},
      {"2021年03月04日", "2021-04-01 10:00:00", "28"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemberRowText(Member(30, "C30", c.cast, c.test), 0)[6], c.age) << c.cast << c.test;
  }
}

// Here the star leads as "*1" and the unpadded percentage keeps the clamp sign: 8.0 shows "<33.3%"
// (10.0/30), 70.0 shows ">200.0%" (60.0/30); k = 2 hides strength and percentage but keeps the
// star.
TEST(AddedMemberRowText, RangeAndCarbonationClass) {
  struct Case {
    float s; const char* grade; int k;
    const char* c0; const char* c3; const char* c5;
  };
  const Case cases[] = {
      {25.0f, "C30", 3, "*1", "25.0", "83.3%"},
      {31.0f, "C30", 3, "1", "31.0", "103.3%"},
      {8.0f, "C30", 4, "*1", "<10.0", "<33.3%"},
      {70.0f, "C30", 5, "1", ">60.0", ">200.0%"},
      {25.0f, "C30", 2, "*1", "---", "---%"},
      {25.0f, "C90", 3, "*1", "25.0", "---%"},
  };
  for (const auto& c : cases) {
    MemberRowTexts t = AddedMemberRowText(Member(c.s, c.grade), 0, 10.0, 60.0, c.k);
    EXPECT_EQ(t[0], c.c0) << c.s << " k=" << c.k;
    EXPECT_EQ(t[3], c.c3) << c.s << " k=" << c.k;
    EXPECT_EQ(t[5], c.c5) << c.s << " k=" << c.k;
  }
}

}  // namespace
}  // namespace korvane
