/*
 * Checks MemberFilter and DesignVerdictText. MemberFilter matches a member when each word of the
 * typed filter hits its name, kind, floor, design grade or estimated strength. DesignVerdictText
 * judges the estimated strength against the design grade. Member builds one-area records from
 * test::NamedMember with the kind, floor, grade and strength each case needs.
 */
#include "document/member_filter.h"

#include <gtest/gtest.h>

#include "document_test_files.h"

namespace korvane {
namespace {

MemberRecord Member(const std::string& name, int kind, int floor, const char* grade, float strength) {
  MemberRecord m = test::NamedMember(name, 1);
  m.kind = static_cast<uint8_t>(kind);
  m.floor = static_cast<int8_t>(floor);
  (void)SetFieldUtf8(m.designGrade, grade);
  m.estimatedStrength = strength;
  return m;
}

// Kind 0 answers to 梁 and kind 1 to 柱, while "3层", "f12" and "楼层12" name floors and comparison
// words test the strength. Case is ignored and full-width spaces are trimmed. "梁 12层" fails both
// members because every word must match.
TEST(MemberFilter, WordsMatchNameKindFloorGradeAndStrength) {
  const MemberRecord beam = Member("KL-3轴A", 0, 3, "C30", 27.4f);
  const MemberRecord column = Member("Z12", 1, 12, "C35", 41.0f);
  struct Case {
    const char* filter;
    bool beam, column;
  } cases[] = {
      {"", true, true},          {"kl", true, false},     {"3轴", true, false},
      {"梁", true, false},        {"柱", false, true},      {"3层", true, false},
      {"f12", false, true},      {"楼层12", false, true},  {"C35", false, true},
      {"27.4", true, false},     {">30", false, true},    {"<30", true, false},
      {">=41", false, true},     {"<=27.4", true, false}, {"梁 3层", true, false},
      {"梁 12层", false, false}, {"　z12　", false, true}, {"nothing", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    MemberFilter f(c.filter);
    EXPECT_EQ(f.Matches(beam), c.beam);
    EXPECT_EQ(f.Matches(column), c.column);
  }
}

// "3层" misses floor 13, even in the name "13层柱1", yet finds the floor-0 member named "3层梁2". "f3"
// looks at the floor alone, so it misses floor 31 too.
TEST(MemberFilter, AFloorIsMatchedExactly) {
  const MemberRecord third = Member("柱1", 1, 3, "C30", 30.0f);
  const MemberRecord thirteenth = Member("13层柱1", 1, 13, "C30", 30.0f);
  const MemberRecord named = Member("3层梁2", 0, 0, "C30", 30.0f);  // the floor in the name only
  const MemberRecord axis = Member("F31-KL", 0, 31, "C30", 30.0f);
  struct Case {
    const char* filter;
    bool third, thirteenth, named, axis;
  } cases[] = {
      {"3层", true, false, true, false},
      {"13层", false, true, false, false},
      {"f3", true, false, false, false},
      {"楼层13", false, true, false, false},
      {"f31", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    MemberFilter f(c.filter);
    EXPECT_EQ(f.Matches(third), c.third);
    EXPECT_EQ(f.Matches(thirteenth), c.thirteenth);
    EXPECT_EQ(f.Matches(named), c.named);
    EXPECT_EQ(f.Matches(axis), c.axis);
  }
}

// The grade's number is the bar: 30.0 meets C30 and 29.9 does not, while an unreadable grade or
// C10 gives "---".
TEST(MemberFilter, VerdictAgainstTheDesignGrade) {
  struct Case {
    const char* grade;
    float strength;
    const char* verdict;
  } cases[] = {
      {"C30", 30.0f, "符合"}, {"C30", 29.9f, "不符合"}, {"C30", 45.2f, "符合"},
      {"C--", 45.2f, "---"},  {"C10", 45.2f, "---"},   {"C30", 0.0f, "不符合"},
      // Shown "<10.0": below any grade. Shown ">60.0": meets C60, says nothing about C65.
      {"C30", 8.0f, "不符合"}, {"C60", 66.6f, "符合"},  {"C65", 66.6f, "---"},
      {"C80", 61.0f, "---"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DesignVerdictText(Member("x", 0, 1, c.grade, c.strength)), c.verdict) << c.grade << c.strength;
  }
}

}  // namespace
}  // namespace korvane
