#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "calc/round_half_even.h"

namespace korvane {
namespace {

struct RoundCase {
  double x;
  int n;
  double expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.x << " to " << c.n << " decimals"; }

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, RoundsTiesToEvenAfterRemovingNoise) {
  const RoundCase& c = GetParam();
  EXPECT_DOUBLE_EQ(RoundHalfEven(c.x, c.n), c.expected) << c.x << " to " << c.n;
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RoundHalfEvenTest,
    ::testing::Values(RoundCase{2.25, 1, 2.2}, RoundCase{2.35, 1, 2.4},
                      RoundCase{2.2512, 1, 2.3}, RoundCase{0.15, 1, 0.2},
                      RoundCase{-2.25, 1, -2.2}, RoundCase{78.5, 0, 78.0},
                      RoundCase{79.5, 0, 80.0}, RoundCase{30.25, 1, 30.2},
                      RoundCase{30.35, 1, 30.4}, RoundCase{3.02765, 2, 3.03},
                      RoundCase{32.15, 1, 32.2}, RoundCase{30.04, 1, 30.0},
                      RoundCase{-2.35, 1, -2.4}, RoundCase{-2.36, 1, -2.4},
                      RoundCase{1.125, 2, 1.12}, RoundCase{1.135, 2, 1.14},
                      RoundCase{0.0, 1, 0.0}, RoundCase{61.1, 1, 61.1},
                      RoundCase{29.51575, 1, 29.5}, RoundCase{12.34567, 4, 12.3457}));

TEST(RoundHalfEven, NoiseBelowFourDecimalsDoesNotDecide) {
  // 2.2499999 is 2.25 after the noise is removed, so the tie goes to the even digit.
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.2499999, 1), 2.2);
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.3500001, 1), 2.4);
  // A float that stands for 2.25 rounds like the decimal.
  EXPECT_DOUBLE_EQ(RoundHalfEven(static_cast<double>(2.25f), 1), 2.2);
  EXPECT_DOUBLE_EQ(RoundHalfEven(static_cast<double>(30.35f), 1), 30.4);
}

TEST(RoundHalfEven, NonFiniteAndHugeValuesPassThrough) {
  EXPECT_TRUE(std::isnan(RoundHalfEven(std::nan(""), 1)));
  EXPECT_EQ(RoundHalfEven(1e300, 1), 1e300);
  EXPECT_DOUBLE_EQ(RoundHalfEven(300000.25, 1), 300000.2);  // beyond 32 bits once scaled
}

}  // namespace
}  // namespace korvane
