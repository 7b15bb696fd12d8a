/*
 * Checks the standards catalogue: the short name and standard number looked up by index, the entry
 * each index below kStandardCount must have, and the rule file picked from a standard, a pumped
 * flag and a surface number. It also checks the strength range stored for several standards.
 * Indexes outside the catalogue give empty strings or nullptr rather than failing.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "calc/standards_catalogue.h"

namespace korvane {
namespace {

TEST(StandardsCatalogue, NamesAndNumbers) {
  EXPECT_EQ(StandardName(5), "全国规程");
  EXPECT_EQ(StandardName(0), "北京规程");
  EXPECT_EQ(StandardName(28), "河北规程");
  EXPECT_EQ(StandardNumber(5), "JGJ/T23-2011");
  EXPECT_EQ(StandardNumber(7), "DB33/T1049-2016");
  EXPECT_EQ(StandardNumber(8), "DB33/T1049-2016");
  // Several indexes share one standard number, so number lookups cannot be used to tell standards
  // apart.
  for (int i : {2, 3, 4}) EXPECT_EQ(StandardNumber(i), "DB21/T834-2000") << i;
  EXPECT_EQ(StandardNumber(23), StandardNumber(10));
  EXPECT_EQ(StandardNumber(24), StandardNumber(13));
  // Both -1 and 29 fall outside the catalogue.
  EXPECT_EQ(StandardNumber(-1), "");
  EXPECT_EQ(StandardNumber(29), "");
  EXPECT_EQ(StandardName(29), "");
  EXPECT_EQ(FindStandard(29), nullptr);
}

// Every listed standard needs a non-empty name and number and a range whose low end lies below its
// high end.
TEST(StandardsCatalogue, EveryStandardHasNameNumberAndRange) {
  for (int i = 0; i < kStandardCount; ++i) {
    const StandardInfo* s = FindStandard(i);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->shortName.empty()) << i;
    EXPECT_FALSE(s->number.empty()) << i;
    EXPECT_LT(s->rangeLow, s->rangeHigh) << i;
  }
}

struct RuleFileCase {
  int standard;
  int pumped;
  int surface;
  std::string expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const RuleFileCase& c, std::ostream* os) { *os << "standard " << c.standard << " pumped " << c.pumped << " surface " << c.surface; }

class RuleFileNameTest : public ::testing::TestWithParam<RuleFileCase> {};

TEST_P(RuleFileNameTest, PicksTheFileOfTheStandard) {
  const RuleFileCase& c = GetParam();
  EXPECT_EQ(RuleFileName(c.standard, c.pumped, c.surface), c.expected);
}

// Standard 5 picks its file by the pumped flag alone, while 27 and 1 ignore it. Standards 0 and 26
// append the surface number to the file name. Standard 30 has no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuleFileNameTest,
    ::testing::Values(RuleFileCase{5, 1, 0, "Info/全国新版.CALC"},
                      RuleFileCase{5, 0, 0, "Info/全国旧版.CALC"},
                      RuleFileCase{27, 0, 0, "Info/全国新版.CALC"},
                      RuleFileCase{27, 1, 2, "Info/全国新版.CALC"},
                      RuleFileCase{1, 0, 0, "Info/全国旧版.CALC"},
                      RuleFileCase{1, 1, 0, "Info/全国旧版.CALC"},
                      RuleFileCase{0, 0, 1, "Info/北京规程1.CALC"},
                      RuleFileCase{0, 0, 2, "Info/北京规程2.CALC"},
                      RuleFileCase{26, 1, 2, "Info/深圳规程2.CALC"},
                      RuleFileCase{13, 1, 0, "Info/福建卵石.CALC"},
                      RuleFileCase{16, 0, 0, "Info/重庆卵石.CALC"},
                      RuleFileCase{9, 0, 0, "Info/专用规程.CALC"},
                      RuleFileCase{30, 0, 0, ""}));

// rangeLow and rangeHigh must match these values exactly.
TEST(StandardsCatalogue, RangesWhenTheRuleFileIsUnreadable) {
  struct Range {
    int standard;
    double low, high;
  };
  for (const Range& r : {Range{0, 15.0, 60.0}, Range{8, 15.0, 80.0}, Range{10, 10.0, 70.0},
                         Range{16, 10.0, 40.0}, Range{19, 15.0, 80.0}, Range{20, 15.0, 60.0},
                         Range{22, 10.0, 50.0}, Range{24, 14.0, 70.0}, Range{26, 10.0, 80.0},
                         Range{5, 10.0, 60.0}}) {
    EXPECT_EQ(FindStandard(r.standard)->rangeLow, r.low) << r.standard;
    EXPECT_EQ(FindStandard(r.standard)->rangeHigh, r.high) << r.standard;
  }
}

}  // namespace
}  // namespace korvane
