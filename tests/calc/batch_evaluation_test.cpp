/*
 * Checks batch evaluation: the interval coefficients looked up by sample size, how the batch
 * settings pick a pair of coefficient columns, the statistics pooled over the ticked members'
 * areas, and the estimate or interval BatchEstimate builds from those statistics. Expected
 * coefficients are read from the coefficient CSV itself rather than retyped. Members carry only
 * converted strengths, plus cores where a test needs them. Most tests pass BatchStatistics' result
 * straight to BatchEstimate, while the rejection tests build the statistics by hand.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>
#include <vector>

#include "calc/batch_evaluation.h"
#include "calc/calc_test_support.h"
#include "calc/interval_coefficients.h"
#include "calc/round_half_even.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// Builds a member that holds only converted strengths, one area per value, with the given
// correction mode; areaCount follows the vector's size.
MemberRecord MemberWithStrengths(const std::vector<float>& converted, int mode = 0) {
  MemberRecord m = MakeEmptyMember();
  m.areaCount = static_cast<uint8_t>(converted.size());
  m.correctionMode = static_cast<int8_t>(mode);
  for (std::size_t i = 0; i < converted.size(); ++i) {
    m.convertedStrength[i] = converted[i];
    // With the +5 offset, a statistic taken from areaStrength instead of convertedStrength would
    // be off by 5 and miss every expected value.
    m.areaStrength[i] = converted[i] + 5.0f;  // the members' own corrections: not used
    // -1 marks an area with no core, so coreCount stays 0 until a test writes cores.
    m.coreStrength[i] = -1.0f;
  }
  return m;
}

// Row n of the coefficient file, as written there.
std::vector<double> CoefficientRow(int n) {
  // Every row, header included, is checked for a first cell that reads as n; the matched row is
  // parsed whole, so index 0 is n itself and indexes 1 to 6 are the coefficient columns.
  for (const auto& row : test::ReadStandardCsv("gbt50344_interval_coefficients.csv")) {
    if (row[0] == std::to_string(n)) {
      std::vector<double> v;
      for (const auto& cell : row) v.push_back(std::stod(cell));
      return v;
    }
  }
  // A missing row fails the test but still returns seven zeros, so callers indexing [3] or [4]
  // keep running.
  ADD_FAILURE() << "no row " << n;
  return std::vector<double>(7, 0.0);
}

TEST(IntervalCoefficients, CheckRowsOfTheStandard) {
  struct CheckRow {
    int n;
    double k[6];
  };
  // k[0] to k[5] are columns 1 to 6 for each of the four sample sizes.
  const CheckRow rows[] = {
      {5, {0.95339, 0.68567, 0.81778, 4.20268, 0.98218, 3.39983}},
      {10, {0.57968, 0.43735, 1.0173, 2.91096, 1.14378, 2.56837}},
      {50, {0.2371, 0.18372, 1.32939, 2.06499, 1.39559, 1.96529}},
      {500, {0.0737, 0.05739, 1.53671, 1.76305, 1.56017, 1.73641}},
  };
  for (const CheckRow& row : rows) {
    // quantile 0.5: (1,1) (1,2) (2,2); quantile 0.05: (3,4) (3,6) (5,6)
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {1, 0, 0}).k1, row.k[0]) << row.n;
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {1, 1, 0}).k2, row.k[1]) << row.n;
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {2, 0, 1}).k1, row.k[2]) << row.n;
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {2, 0, 1}).k2, row.k[3]) << row.n;
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {1, 2, 1}).k1, row.k[4]) << row.n;
    EXPECT_DOUBLE_EQ(IntervalCoefficients(row.n, {1, 2, 1}).k2, row.k[5]) << row.n;
  }
}

TEST(IntervalCoefficients, ColumnPairsBySettings) {
  struct Case {
    BatchSettings s;
    int k1, k2;
  };
  // As these cases read, a third setting of 0 picks among columns 1–2 and 1 among columns 3–6, the
  // second setting picks the pair within them, a first setting of 1 or 2 does not change the pair,
  // and the case with a first setting of 0 gets 3 and 4.
  for (const Case& c : {Case{{1, 0, 0}, 1, 1}, Case{{1, 1, 0}, 1, 2}, Case{{2, 2, 0}, 2, 2},
                        Case{{1, 0, 1}, 3, 4}, Case{{2, 1, 1}, 3, 6}, Case{{1, 2, 1}, 5, 6},
                        Case{{0, 2, 0}, 3, 4}}) {
    IntervalColumns cols = IntervalColumnsFor(c.s);
    EXPECT_EQ(cols.k1Column, c.k1);
    EXPECT_EQ(cols.k2Column, c.k2);
  }
}

TEST(IntervalCoefficients, InterpolatesBetweenRowsAndClampsAtTheEnds) {
  const BatchSettings s{1, 0, 1};  // columns 3 and 4
  auto at = [&](int n) { return IntervalCoefficients(n, s); };
  struct Between {
    int n, lo, hi;
  };
  for (const Between& b : {Between{55, 50, 60}, Between{275, 250, 300}, Between{450, 400, 500},
                           Between{205, 200, 250}, Between{350, 300, 400}}) {
    const auto lo = CoefficientRow(b.lo), hi = CoefficientRow(b.hi);
    // For n = 55 between rows 50 and 60, t = 5 / 10 = 0.5, so the expected value lies midway
    // between the two rows.
    const double t = static_cast<double>(b.n - b.lo) / (b.hi - b.lo);
    EXPECT_NEAR(at(b.n).k1, lo[3] + (hi[3] - lo[3]) * t, 1e-12) << b.n;
    EXPECT_NEAR(at(b.n).k2, lo[4] + (hi[4] - lo[4]) * t, 1e-12) << b.n;
  }
  // Below the first row (5) and above the last (500) the end row is used unchanged; sizes with
  // their own row, such as 22 and 120, give that row exactly.
  EXPECT_EQ(at(3).k1, CoefficientRow(5)[3]);
  EXPECT_EQ(at(800).k2, CoefficientRow(500)[4]);
  EXPECT_EQ(at(22).k1, CoefficientRow(22)[3]);
  EXPECT_EQ(at(120).k2, CoefficientRow(120)[4]);
}

TEST(BatchStatistics, PoolsTheAreasOfTheTickedMembers) {
  std::vector<MemberRecord> members = {
      MemberWithStrengths(std::vector<float>(10, 30.0f)), MemberWithStrengths({99.0f}),
      MemberWithStrengths({28.0f, 32.0f, 30.0f, 30.0f, 29.0f, 31.0f, 30.0f, 30.0f, 30.0f, 30.0f,
                           27.0f, 33.0f})};
  // Member 1 stays unticked: its lone 99.0 would otherwise become the maximum and shift the mean.
  const int ticked[] = {0, 2};
  auto st = BatchStatistics(members, ticked);
  ASSERT_TRUE(st.has_value());
  // 10 areas from member 0 plus 12 from member 2.
  EXPECT_EQ(st->areaCount, 22);
  EXPECT_EQ(st->coreCount, 0);
  EXPECT_EQ(st->correction, 0.0);
  EXPECT_DOUBLE_EQ(st->mean, 30.0);
  EXPECT_DOUBLE_EQ(st->minimum, 27.0);
  EXPECT_DOUBLE_EQ(st->maximum, 33.0);
  // Sum of squares 28 over 21.
  EXPECT_DOUBLE_EQ(st->stdDev, RoundHalfEven(std::sqrt(28.0 / 21.0), 2));
  EXPECT_DOUBLE_EQ(st->stdDev, 1.15);
  // With the rounded deviation, 30 - 1.645 × 1.15 = 28.108, rounded to 28.1.
  EXPECT_DOUBLE_EQ(st->estimated, RoundHalfEven(30.0 - 1.645 * 1.15, 1));
  // The interval of N = 22 uses the coefficients of row 22.
  const BatchSettings s{1, 0, 1};
  // Basis 1 computes only the interval: the upper limit is rounded to one decimal, while the lower
  // limit is compared unrounded.
  BatchEstimateResult e = BatchEstimate(*st, s);
  const auto row = CoefficientRow(22);
  EXPECT_DOUBLE_EQ(e.upper.value, RoundHalfEven(30.0 - row[3] * 1.15, 1));
  EXPECT_DOUBLE_EQ(e.lower.value, 30.0 - row[4] * 1.15);
  EXPECT_FALSE(e.estimated.computed());
}

TEST(BatchStatistics, CoreCorrectionOfTheBatchAppliesToEveryArea) {
  // Six areas at 30.0 with cores at 32.5 give an additive correction of 2.5, which reaches the
  // coreless member too: 20 and 40 become 22.5 and 42.5, and the mean is (6 × 32.5 + 22.5 + 42.5)
  // / 8 = 32.5.
  MemberRecord withCores = MemberWithStrengths(std::vector<float>(6, 30.0f));
  for (int i = 0; i < 6; ++i) withCores.coreStrength[i] = 32.5f;
  MemberRecord without = MemberWithStrengths({20.0f, 40.0f});
  std::vector<MemberRecord> members = {withCores, without};
  const int ticked[] = {0, 1};
  auto st = BatchStatistics(members, ticked);
  ASSERT_TRUE(st.has_value());
  EXPECT_EQ(st->coreCount, 6);
  EXPECT_DOUBLE_EQ(st->correction, 2.5);  // 32.5 - 30.0 (32.5 rounds to 32.5)
  EXPECT_DOUBLE_EQ(st->minimum, 22.5);
  EXPECT_DOUBLE_EQ(st->maximum, 42.5);
  EXPECT_DOUBLE_EQ(st->mean, 32.5);

  // Factor mode, taken from the first ticked member.
  members[0].correctionMode = 1;
  // Member 1's mode is set to 0, so only the first ticked member can have decided the factor mode.
  members[1].correctionMode = 0;
  st = BatchStatistics(members, ticked);
  EXPECT_EQ(st->correctionMode, 1);
  // 32.5 / 30 = 1.0833 rounds to 1.08, so the largest area becomes 40 × 1.08 = 43.2.
  EXPECT_DOUBLE_EQ(st->correction, RoundHalfEven(32.5 / 30.0, 2));
  EXPECT_DOUBLE_EQ(st->maximum, 40.0 * 1.08);
  // Fewer than six cores in the batch: no correction, whatever the members' settings.
  members[0].coreStrength[5] = -1.0f;
  st = BatchStatistics(members, ticked);
  EXPECT_EQ(st->coreCount, 5);
  // In factor mode the neutral correction is 1.0, leaving 40.0 as it was.
  EXPECT_EQ(st->correction, 1.0);
  EXPECT_DOUBLE_EQ(st->maximum, 40.0);
}

TEST(BatchStatistics, SingleAreaAndNothingTicked) {
  std::vector<MemberRecord> members = {MemberWithStrengths({31.5f})};
  const int one[] = {0};
  auto st = BatchStatistics(members, one);
  ASSERT_TRUE(st.has_value());
  // One area has no deviation, marked -1; the estimate falls back to the value itself, and both
  // interval limits are rejected.
  EXPECT_EQ(st->stdDev, -1.0);
  EXPECT_DOUBLE_EQ(st->minimum, 31.5);
  EXPECT_DOUBLE_EQ(st->estimated, 31.5);
  BatchEstimateResult e = BatchEstimate(*st, {1, 0, 1});
  EXPECT_EQ(e.upper.state, BatchValue::State::Rejected);
  EXPECT_EQ(e.lower.state, BatchValue::State::Rejected);

  // A selection whose indexes all lie outside the one-member vector yields no statistics, the same
  // as an empty one.
  const int none[] = {-1, 5};
  EXPECT_FALSE(BatchStatistics(members, none).has_value());
  EXPECT_FALSE(BatchStatistics(members, std::span<const int>()).has_value());
}

// The minimum as the batch panel shows it: below the range is "<10.0" however it got there.
TEST(BatchStatistics, AMinimumBelowTheRangeIsShownAsBelowIt) {
  struct Case {
    const char* what;
    std::vector<float> converted;
    float core;  // beside each of the first six areas; 0 for none
    const char* minimum;
  } cases[] = {
      {"in range", {12.0f, 20.0f, 22.0f, 24.0f, 26.0f, 28.0f}, 0.0f, "12.0"},
      // Within the edge's tolerance for the statistics, below 10.0 for the grid.
      {"a hair below the edge", {9.999995f, 20.0f, 22.0f, 24.0f, 26.0f, 28.0f}, 0.0f, "<10.0"},
      // Cores 2 MPa under the conversions: the batch's correction takes 11.0 to 9.0.
      {"corrected below", {11.0f, 20.0f, 22.0f, 24.0f, 26.0f, 28.0f}, -2.0f, "<10.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberRecord m = MemberWithStrengths(c.converted);
    // Every core sits `core` MPa from its area, so the six cores give the batch exactly that
    // correction: 11.0 - 2.0 = 9.0.
    if (c.core != 0.0f) {
      for (std::size_t i = 0; i < c.converted.size(); ++i) m.coreStrength[i] = c.converted[i] + c.core;
    }
    std::vector<MemberRecord> members = {m};
    const int ticked[] = {0};
    auto st = BatchStatistics(members, ticked);
    ASSERT_TRUE(st.has_value());
    // Neither case counts as out of range, since a corrected value below 10.0 does not count; only
    // the minimum's text shows the drop.
    EXPECT_FALSE(st->OutOfRange());
    EXPECT_EQ(BatchMinimumText(*st), c.minimum);
  }
}

// Areas converted outside the curve's range hold stand-ins (0.0 or the first table value less
// one below, the top plus 1.1 above): a batch with one has no mean, deviation or estimate.
TEST(BatchStatistics, AreasOutsideTheRangeGiveNoEstimateInEveryBasis) {
  const MemberRecord inRange = MemberWithStrengths({28.0f, 32.0f, 30.0f, 34.0f});
  struct Case {
    const char* what;
    std::vector<float> other;
    int below, above;
    const char* minimum;
    const char* maximum;
  } cases[] = {
      {"all below (0.0)", {0.0f, 0.0f, 0.0f}, 3, 0, "<10.0", "34.0"},
      {"one below the table (9.0)", {9.0f, 30.0f}, 1, 0, "<10.0", "34.0"},
      {"one above (61.1)", {61.1f, 30.0f}, 0, 1, "28.0", ">60.0"},
      {"both sides", {0.0f, 61.1f}, 1, 1, "<10.0", ">60.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemberRecord other = MemberWithStrengths(c.other);
    // Cores beside the stand-ins and beside the good areas: six would make a correction.
    for (int i = 0; i < 4; ++i) other.coreStrength[i] = 40.0f;
    std::vector<MemberRecord> members = {inRange, other};
    const int ticked[] = {0, 1};
    auto st = BatchStatistics(members, ticked);
    ASSERT_TRUE(st.has_value());
    EXPECT_EQ(st->areaCount, 4 + static_cast<int>(c.other.size()));
    EXPECT_EQ(st->belowRange, c.below);
    EXPECT_EQ(st->aboveRange, c.above);
    EXPECT_TRUE(st->OutOfRange());
    EXPECT_EQ(st->mean, -1.0);
    EXPECT_EQ(st->stdDev, -1.0);
    EXPECT_EQ(BatchMinimumText(*st), c.minimum);
    EXPECT_EQ(BatchMaximumText(*st), c.maximum);
    for (int basis = 0; basis < 3; ++basis) {
      // The third setting is 1 only for basis 1; each basis must report the out-of-range state and
      // the same reason.
      const BatchSettings settings{basis, 0, basis == 1 ? 1 : 0};
      BatchEstimateResult e = BatchEstimate(*st, settings);
      EXPECT_FALSE(e.estimated.computed());
      EXPECT_FALSE(e.upper.computed());
      EXPECT_FALSE(e.lower.computed());
      // Basis 0 shows its result as the estimate, and the interval bases show theirs as the upper
      // limit.
      const BatchValue& shown = basis == 0 ? e.estimated : e.upper;
      EXPECT_EQ(shown.state, BatchValue::State::OutOfRange) << basis;
      EXPECT_EQ(BatchRejectionReason(*st, settings), "不能按批推定：测区强度超出换算范围") << basis;
    }
  }
}

TEST(BatchStatistics, CoresBesideStandInsTakeNoPartInTheCorrection) {
  // Six cores on areas in range give the correction; the stand-in's core is not counted.
  MemberRecord a = MemberWithStrengths(std::vector<float>(6, 30.0f));
  for (int i = 0; i < 6; ++i) a.coreStrength[i] = 32.0f;
  MemberRecord b = MemberWithStrengths({0.0f});
  b.coreStrength[0] = 12.0f;
  std::vector<MemberRecord> members = {a, b};
  const int ticked[] = {0, 1};
  auto st = BatchStatistics(members, ticked);
  ASSERT_TRUE(st.has_value());
  EXPECT_EQ(st->coreCount, 6);
  EXPECT_DOUBLE_EQ(st->correction, 2.0);
}

struct RejectCase {
  double mean, stdDev;
  bool rejected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const RejectCase& c, std::ostream* os) { *os << "mean " << c.mean << " s " << c.stdDev << (c.rejected ? " rejected" : " accepted"); }

class BasisZeroTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(BasisZeroTest, RejectsWideBatches) {
  const RejectCase& c = GetParam();
  // The estimate is worked out as mean - 1.645 s, rounded to one decimal, so only the rejection
  // rule decides the outcome.
  BatchStatisticsResult st;
  st.areaCount = 30;
  st.mean = c.mean;
  st.stdDev = c.stdDev;
  st.estimated = RoundHalfEven(c.mean - 1.645 * c.stdDev, 1);
  BatchEstimateResult e = BatchEstimate(st, {0, 0, 0});
  EXPECT_EQ(e.estimated.state == BatchValue::State::Rejected, c.rejected)
      << c.mean << " " << c.stdDev;
  if (!c.rejected) {
    EXPECT_EQ(e.estimated.value, st.estimated);
  }
  EXPECT_FALSE(e.upper.computed());
}

// As the cases fix it, from 25.0 to 60.0 a deviation of 5.5 passes and 5.51 or 6.0 is rejected,
// while at 60.1 a deviation of 6.0 passes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BasisZeroTest,
    ::testing::Values(RejectCase{24.0, 4.6, true},
                      // The rule rejects a mean below 25.0 with a deviation above 4.5.
                      RejectCase{24.9, 5.0, true}, RejectCase{24.9, 4.5, false},
                      RejectCase{26.0, 5.4, false}, RejectCase{25.0, 5.0, false},
                      RejectCase{25.0, 6.0, true}, RejectCase{60.0, 6.0, true},
                      RejectCase{60.1, 6.0, false}, RejectCase{40.0, 5.5, false},
                      RejectCase{40.0, 5.51, true}));

TEST(BatchEstimate, IntervalExamples) {
  BatchStatisticsResult st;
  st.areaCount = 10;
  st.mean = 30.0;
  st.stdDev = 3.0;
  // Quantile 0.05, confidence 0.9.
  BatchEstimateResult e = BatchEstimate(st, {1, 0, 1});
  EXPECT_DOUBLE_EQ(e.upper.value, 26.9);
  EXPECT_NEAR(e.lower.value, 21.26712, 1e-9);
  // Quantile 0.5, confidence 0.85: k1 from column 1, k2 from column 2.
  e = BatchEstimate(st, {2, 1, 0});
  // For quantile 0.5 the upper limit adds k1 × s instead of subtracting it: 30 + 1.73904 rounds to
  // 31.7.
  EXPECT_DOUBLE_EQ(e.upper.value, RoundHalfEven(30.0 + 0.57968 * 3.0, 1));
  EXPECT_DOUBLE_EQ(e.lower.value, 30.0 - 0.43735 * 3.0);
}

}  // namespace
}  // namespace korvane
