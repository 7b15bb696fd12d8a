// Member evaluation: corrections, age, statistics, estimated strength, weakest members.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>

#include "calc/calc_test_support.h"
#include "calc/carbonation.h"
#include "calc/design_grade.h"
#include "calc/evaluate_member.h"
#include "calc/liaoning.h"
#include "calc/member_statistics.h"
#include "calc/round_half_even.h"
#include "calc/strength_chart.h"
#include "calc/strength_correction.h"
#include "calc/weakest_three.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::MemberWithRebounds;
using test::RecordingContext;
using test::TempDir;

// Returns count values starting at first, spaced by step; for example, Range(30.0, 10) gives 30
// through 39.
std::vector<double> Range(double first, int count, double step = 1.0) {
  std::vector<double> v;
  for (int i = 0; i < count; ++i) v.push_back(first + step * i);
  return v;
}

// The last two arguments are the range limits. For 30..39 the squared deviations sum to 82.5, and
// sqrt(82.5 / 9) = 3.0277 rounds to 3.03. The estimate is 34.5 - 1.645 * 3.03 = 29.516, which
// rounds to 29.5 at one decimal. maxStrength10 is the maximum 39.0 times ten.
TEST(MemberStatistics, TenAreasThirtyToThirtyNine) {
  const auto finals = Range(30.0, 10);
  MemberStatistics st = ComputeMemberStatistics(finals, 5, 10.0, 60.0);
  EXPECT_FALSE(st.outOfRange);
  EXPECT_DOUBLE_EQ(st.meanStrength, 34.5);
  EXPECT_DOUBLE_EQ(st.stdDev, 3.03);  // 3.02765...
  EXPECT_DOUBLE_EQ(st.estimatedStrength, 29.5);
  EXPECT_DOUBLE_EQ(st.minStrength, 30.0);
  EXPECT_EQ(st.maxStrength10, 390);
}

// With fewer than ten areas the estimate is the minimum; here 30..38 gives a mean of 34.0.
TEST(MemberStatistics, NineAreasEstimateTheMinimum) {
  MemberStatistics st = ComputeMemberStatistics(Range(30.0, 9), 5, 10.0, 60.0);
  EXPECT_DOUBLE_EQ(st.estimatedStrength, 30.0);
  EXPECT_DOUBLE_EQ(st.meanStrength, 34.0);
}

// A value outside [10, 60] turns the mean and deviation into the -1 sentinel, and the estimate
// becomes the minimum at one decimal (30.04 gives 30.0; 9.96 gives 10.0).
TEST(MemberStatistics, OutOfRange) {
  std::vector<double> above = {30.04, 35.0, 60.5};
  MemberStatistics st = ComputeMemberStatistics(above, 5, 10.0, 60.0);
  EXPECT_TRUE(st.outOfRange);
  EXPECT_EQ(st.meanStrength, -1.0);
  EXPECT_EQ(st.stdDev, -1.0);
  EXPECT_DOUBLE_EQ(st.estimatedStrength, 30.0);
  EXPECT_DOUBLE_EQ(st.minStrength, 30.04);  // kept unrounded

  std::vector<double> below = {9.96, 35.0};
  st = ComputeMemberStatistics(below, 5, 10.0, 60.0);
  EXPECT_TRUE(st.outOfRange);
  EXPECT_DOUBLE_EQ(st.estimatedStrength, 10.0);
  // Exactly on the limits is in range.
  std::vector<double> limits = {10.0, 60.0};
  EXPECT_FALSE(ComputeMemberStatistics(limits, 5, 10.0, 60.0).outOfRange);
}

// With one area there is no sample deviation, and 33.35 rounds to 33.4 for both the mean and the
// estimate.
TEST(MemberStatistics, SingleAreaHasNoDeviation) {
  std::vector<double> one = {33.35};
  MemberStatistics st = ComputeMemberStatistics(one, 5, 10.0, 60.0);
  EXPECT_EQ(st.stdDev, -1.0);
  EXPECT_DOUBLE_EQ(st.estimatedStrength, 33.4);
  EXPECT_DOUBLE_EQ(st.meanStrength, 33.4);
}

// All-zero strengths leave maxStrength10 empty. With 99.5 and 99.7 the minimum stays at its
// starting 99.0, because neither value is below it. The upper limit of 120 keeps both in range.
TEST(MemberStatistics, MinimumStartsAt99AndMaximumOnlyAbove0) {
  std::vector<double> zeros = {0.0, 0.0};
  MemberStatistics st = ComputeMemberStatistics(zeros, 5, 10.0, 60.0);
  EXPECT_FALSE(st.maxStrength10.has_value());
  std::vector<double> strong = {99.5, 99.7};
  st = ComputeMemberStatistics(strong, 5, 10.0, 120.0);
  EXPECT_DOUBLE_EQ(st.minStrength, 99.0);
  EXPECT_EQ(st.maxStrength10, 997);
}

// The inputs are standard, area count, mean, deviation and minimum; meanStrength and estimate are
// the expected outputs.
struct EstimateCase {
  int standard;
  int n;
  double mean, s, min;
  double meanStrength, estimate;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const EstimateCase& c, std::ostream* os) { *os << "standard " << c.standard << " n " << c.n << " mean " << c.mean; }

class EstimateTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateTest, ByStandard) {
  const EstimateCase& c = GetParam();
  MemberEstimate e = EstimateStrength(c.standard, c.n, c.mean, c.s, c.min);
  EXPECT_DOUBLE_EQ(e.meanStrength, c.meanStrength);
  EXPECT_DOUBLE_EQ(e.estimatedStrength, c.estimate);
}

// In the standard 3 cases results are kept to two decimals: with two areas the estimate is the
// minimum 27.126, rounded to 27.13, and the mean 30.004 becomes 30.0. The last case is 30.04 -
// 1.645 = 28.395, which rounds to 28.4.
INSTANTIATE_TEST_SUITE_P(
    Cases, EstimateTest,
    ::testing::Values(
        // Standard 4, five areas: 0.104 * 30.00 = 3.12 > 2.00, so 30.00 * 0.77.
        EstimateCase{4, 5, 30.0, 2.0, 27.0, 30.0, 23.10},
        // 0.104 * 30 = 3.12 <= 3.2: the smaller of 23.10 and 1.05 * min
        EstimateCase{4, 5, 30.0, 3.2, 27.0, 30.0, 23.10},
        EstimateCase{3, 5, 30.0, 3.2, 20.0, 30.0, 21.0},
        EstimateCase{3, 2, 30.004, 3.2, 27.126, 30.0, 27.13},
        // Other standards: one decimal, ten areas and more use mean - 1.645 s.
        EstimateCase{5, 10, 34.5, 3.03, 30.0, 34.5, 29.5},
        EstimateCase{9, 9, 34.0, 2.74, 30.04, 34.0, 30.0},
        EstimateCase{5, 12, 30.04, 1.0, 28.0, 30.0, 28.4}));

TEST(Liaoning, ThirtyAreasAndMoreUseTheChiSquareRule) {
  // nu = 29, mean 30: s0 = 30 * 0.14 = 4.2. s = 3: 29 * 9 / 17.64 = 14.8 < 42.56 -> s0.
  EXPECT_DOUBLE_EQ(LiaoningDeviation(29, 30.0, 3.0), 30.0 * 0.14);
  // s = 6: 29 * 36 / 17.64 = 59.2 >= 42.56 -> s.
  EXPECT_DOUBLE_EQ(LiaoningDeviation(29, 30.0, 6.0), 6.0);
  // With thirty areas and s = 3 the norm deviation s0 is used, computed from the unrounded mean:
  // 30.004 - 1.645 * 30.004 * 0.14 = 23.094, which rounds to 23.09.
  MemberEstimate e = EstimateStrength(3, 30, 30.004, 3.0, 25.0);
  EXPECT_DOUBLE_EQ(e.meanStrength, 30.0);
  EXPECT_DOUBLE_EQ(e.estimatedStrength, RoundHalfEven(30.004 - 1.645 * 30.004 * 0.14, 2));
}

// The coefficients step down at the listed mean thresholds; 14.99 still gets 0.24.
TEST(Liaoning, NormCoefficientsAndChiSquareTable) {
  struct Norm {
    double mean, coefficient;
  };
  for (const Norm& c : {Norm{14.99, 0.24}, Norm{15.0, 0.21}, Norm{24.9, 0.18}, Norm{29.9, 0.16},
                        Norm{34.9, 0.14}, Norm{39.9, 0.13}, Norm{49.9, 0.12}, Norm{54.9, 0.11},
                        Norm{59.9, 0.10}, Norm{60.0, 0.10}, Norm{85.0, 0.10}}) {
    EXPECT_DOUBLE_EQ(LiaoningNormCoefficient(c.mean), c.coefficient) << c.mean;
  }
  EXPECT_DOUBLE_EQ(ChiSquareCritical(1), 3.84);
  EXPECT_DOUBLE_EQ(ChiSquareCritical(30), 43.77);
  EXPECT_DOUBLE_EQ(ChiSquareCritical(35), 49.78);
  // Degrees of freedom between table entries are interpolated linearly; 32 lies two fifths of the
  // way from 30 to 35.
  EXPECT_DOUBLE_EQ(ChiSquareCritical(32), 43.77 + (49.78 - 43.77) / 5 * 2);
  // 55 lies halfway between the entries for 50 and 60.
  EXPECT_DOUBLE_EQ(ChiSquareCritical(55), (67.50 + 79.08) / 2);
  EXPECT_DOUBLE_EQ(ChiSquareCritical(70), 90.53);
  EXPECT_DOUBLE_EQ(ChiSquareCritical(150), 118.5);
  // A mean of 60 MPa or more uses 0.10 rather than failing.
  EXPECT_DOUBLE_EQ(LiaoningDeviation(40, 65.0, 1.0), 6.5);
}

TEST(CoreCorrection, AmountFromSixCores) {
  // Six cores with mean 32.15 and conversion mean 30.04: 32.2 - 30.0 = 2.2.
  const float cores[] = {32.0f, 32.3f, 32.1f, 32.2f, 32.15f, 32.15f};
  const double converted[] = {30.0, 30.1, 30.0, 30.1, 30.0, 30.04};
  // The cores average 32.15 and the conversion strengths 30.04; each mean is rounded to one
  // decimal before the difference is taken.
  CoreSums sums = SumCores(cores, converted, kCorrectionAmount);
  EXPECT_EQ(sums.count, 6);
  EXPECT_FLOAT_EQ(static_cast<float>(DeriveCorrection(sums, kCorrectionAmount)), 2.2f);
  // Five cores: none.
  sums.count = 5;
  EXPECT_EQ(DeriveCorrection(sums, kCorrectionAmount), 0.0);
  EXPECT_EQ(DeriveCorrection(sums, kCorrectionFactor), 1.0);
}

TEST(CoreCorrection, FactorFromSixCores) {
  // Entries of -1.0 and 0.0 are not counted as cores, which leaves six cores with a mean of 31.5.
  // The factor is 31.5 / 30 = 1.05.
  const float cores[] = {33.0f, 33.0f, 31.5f, 31.5f, 30.0f, 30.0f, -1.0f, 0.0f};
  const double converted[] = {30.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0};
  CoreSums sums = SumCores(cores, converted, kCorrectionFactor);
  EXPECT_EQ(sums.count, 6);
  EXPECT_DOUBLE_EQ(DeriveCorrection(sums, kCorrectionFactor), 1.05);
  // A core paired with a zero conversion strength gives no factor rather than an infinite one.
  const double zero[] = {0.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0, 30.0};
  EXPECT_EQ(DeriveCorrection(SumCores(cores, zero, kCorrectionFactor), kCorrectionFactor), 1.0);
}

// The fields are the request value, the number of cores, the correction mode (0 amount, 1 factor)
// and the stored value. Under request -1, an amount applies only if it is clearly nonzero and a
// factor only if it differs from 1. Request 0 needs six cores. Request 1 with six cores applies
// even a factor of 1.0.
TEST(CoreCorrection, WhenTheStoredCorrectionApplies) {
  struct Case {
    int request, cores, mode;
    double value;
    bool applies;
  };
  for (const Case& c : {Case{-1, 0, 0, 2.0, true}, Case{-1, 0, 0, 0.0, false},
                        Case{-1, 0, 0, 0.000001, false}, Case{-1, 0, 1, 1.0, false},
                        Case{-1, 0, 1, 1.05, true}, Case{-1, 0, 1, 0.95, true},
                        Case{0, 5, 0, 2.0, false}, Case{0, 6, 0, 2.0, true},
                        Case{1, 0, 0, 0.0, false}, Case{1, 6, 1, 1.0, true}}) {
    EXPECT_EQ(CorrectionApplies(c.request, c.cores, c.mode, c.value), c.applies)
        << c.request << " " << c.cores << " " << c.mode << " " << c.value;
  }
}

TEST(AgeCorrection, FactorsByAge) {
  struct Case {
    long days;
    double factor;
  };
  for (const Case& c : {Case{1000, -1.0}, Case{500, -1.0}, Case{1500, 0.99}, Case{2000, 0.98},
                        Case{3000, 0.97}, Case{7000, 0.935}, Case{25000, 0.84},
                        Case{30000, 0.82}, Case{45000, 0.82}}) {
    // A tolerance is used because some factors may come from arithmetic rather than straight from
    // a table.
    EXPECT_NEAR(AgeFactorForDays(c.days), c.factor, 1e-12) << c.days;
  }
}

// Members of the test's own curve file (standard 9): f = R - d (d in mm, at most 6.0).
class EvaluateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto rules = test::LinearConversionRules();
    // A pumped correction of +1.0 everywhere, to see when it is used.
    test::FillTable(rules->pumped, {{0, 0.0f, 0.5f, 1.0f}, {10, 1, 1, 1}, {70, 1, 1, 1}});
    test::WriteRules(dir.path().string(), "专用规程.CALC", *rules);
  }
  // dir is declared before rc, so it is constructed first and its path already exists when rc is
  // initialised.
  TempDir dir;
  RecordingContext rc{dir.path().string()};
};

// Rebounds 300..390 give mean rebounds of 30..39 and the same area strengths, so the statistics
// match the plain 30..39 case above.
TEST_F(EvaluateTest, StatisticsOfAWholeMember) {
  std::vector<long> rm;
  for (int i = 0; i < 10; ++i) rm.push_back(300 + 10 * i);
  MemberRecord m = MemberWithRebounds(9, rm, 0);
  m.estimatedStrength = 123.0f;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.meanStrength, 34.5f);
  EXPECT_FLOAT_EQ(m.stdDev, 3.03f);
  EXPECT_FLOAT_EQ(m.estimatedStrength, 29.5f);
  EXPECT_FLOAT_EQ(m.minStrength, 30.0f);
  EXPECT_EQ(m.maxStrength10, 390);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(m.meanRebound[i], 30.0f + i);
    EXPECT_FLOAT_EQ(m.areaStrength[i], 30.0f + i);
  }
  // Cutting the count to nine switches the estimate to the minimum.
  m.areaCount = 9;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.estimatedStrength, 30.0f);
  // A normal evaluation records no status messages.
  EXPECT_TRUE(rc.statuses->empty());
}

// The third area converts to 61.2, which is above 60. The estimate is then the minimum, 30.4.
TEST_F(EvaluateTest, AnAreaAboveRangePutsTheMemberOutOfRange) {
  MemberRecord m = MemberWithRebounds(9, {304, 350, 612}, 0);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.meanStrength, -1.0f);
  EXPECT_FLOAT_EQ(m.stdDev, -1.0f);
  EXPECT_FLOAT_EQ(m.estimatedStrength, 30.4f);
}

// Every area converts to 30.0. Six cores of 32.0 derive an amount of 2.0, which is stored in
// correctionValue. Evaluating again with the stored value reproduces the record byte for byte.
TEST_F(EvaluateTest, DerivedAmountIsStoredAndGivesTheSameResultsAgain) {
  MemberRecord m = MemberWithRebounds(9, std::vector<long>(10, 300), 0);
  for (int i = 0; i < 6; ++i) m.coreStrength[i] = 32.0f;
  EvaluateMember(m, kDeriveCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.correctionValue, 2.0f);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(m.areaStrength[i], 32.0f) << i;
  MemberRecord again = m;
  EvaluateMember(again, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(std::memcmp(&m, &again, sizeof m), 0);
}

// A stored amount replaces the pumped correction (30 + 3). Deriving with no cores clears the
// amount to 0, so the pumped +1 applies again (30 + 1).
TEST_F(EvaluateTest, WithoutCoresTheDerivationClearsTheCorrection) {
  MemberRecord m = MemberWithRebounds(9, {300, 310}, 0);
  m.pumped = 1;
  m.correctionValue = 3.0f;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 33.0f);  // the stored amount, no pumped correction
  EvaluateMember(m, kDeriveCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.correctionValue, 0.0f);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 31.0f);  // the pumped correction applies again
  EXPECT_FLOAT_EQ(m.pumpedCorrection[0], 1.0f);
}

// A correction of 3.0 entered by hand must survive until six cores exist, and the note tells the
// user so.
TEST_F(EvaluateTest, TooFewCoresKeepTheEnteredCorrectionUntilSixTakeOver) {
  std::vector<long> rm(10, 300);
  MemberRecord m = MemberWithRebounds(9, rm, 0);
  m.correctionValue = 3.0f;  // entered with 强度修正
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 33.0f);
  // Cores typed one after the other, each evaluated as the readings grid asks.
  for (int k = 0; k < 6; ++k) {
    MemberRecord before = m;
    m.coreStrength[k] = 32.0f;
    // CoreEditRequest compares the record before and after the edit to pick the request. When it
    // asks for a derivation, a second evaluation with the stored value follows, as the readings
    // grid does.
    const int request = CoreEditRequest(before, m);
    EvaluateMember(m, request, rc.ctx);
    if (request == kDeriveCorrection) EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    const std::string note = CoreCorrectionNote(m);
    if (k < 5) {
      EXPECT_FLOAT_EQ(m.correctionValue, 3.0f) << k;
      EXPECT_FLOAT_EQ(m.areaStrength[0], 33.0f) << k;
      EXPECT_NE(note.find("仍按“强度修正”的修正值3.0MPa修正"), std::string::npos) << note;
    } else {
      // The sixth core takes over: 32.0 - 30.0.
      EXPECT_FLOAT_EQ(m.correctionValue, 2.0f);
      EXPECT_FLOAT_EQ(m.areaStrength[0], 32.0f);
      EXPECT_TRUE(note.empty()) << note;
    }
  }
  // Below six again, the cores' correction goes with them.
  MemberRecord before = m;
  // Setting a core to -1 removes it, because SumCores ignores such entries.
  m.coreStrength[5] = -1.0f;
  EXPECT_EQ(CoreEditRequest(before, m), kDeriveCorrection);
  EvaluateMember(m, kDeriveCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.correctionValue, 0.0f);
  // A factor entered by hand is named as a factor.
  m.correctionMode = kCorrectionFactor;
  m.correctionValue = 1.05f;
  EXPECT_NE(CoreCorrectionNote(m).find("修正系数1.05"), std::string::npos) << CoreCorrectionNote(m);
}

// A factor of 0 is stored back as 1.0. With no factor in effect, the pumped +1 gives 31 and 32.
TEST_F(EvaluateTest, FactorZeroBecomesOneAndNothingIsApplied) {
  MemberRecord m = MemberWithRebounds(9, {300, 310}, 0);
  m.correctionMode = 1;
  m.correctionValue = 0.0f;
  m.pumped = 1;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.correctionValue, 1.0f);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 31.0f);
  EXPECT_FLOAT_EQ(m.areaStrength[1], 32.0f);
}

// The stored factor is compared with 0.00001 as the double it reads as: the float nearest
// 0.00001 lies just below it and counts as no factor at all.
TEST_F(EvaluateTest, FactorBelowTheSmallestIsReadAsItsDouble) {
  const float justAbove = std::nextafter(0.00001f, 1.0f);
  struct Case {
    float stored;
    float afterwards;
    bool applied;
  };
  // The first three stored values count as no factor, are reset to 1.0, and leave the pumped +1 in
  // effect. The fourth is applied as stored.
  const Case cases[] = {
      {0.0f, 1.0f, false},
      {-0.5f, 1.0f, false},
      {0.00001f, 1.0f, false},
      {justAbove, justAbove, true},
  };
  for (const Case& c : cases) {
    MemberRecord m = MemberWithRebounds(9, {300, 310}, 0);
    m.correctionMode = 1;
    m.correctionValue = c.stored;
    m.pumped = 1;
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    EXPECT_EQ(m.correctionValue, c.afterwards) << c.stored;
    // The expected value is computed in double and then narrowed to float, matching the
    // evaluation, because the comparison is exact.
    const float expected =
        c.applied ? static_cast<float>(30.0 * static_cast<double>(c.stored)) : 31.0f;
    EXPECT_EQ(m.areaStrength[0], expected) << c.stored;
  }
}

TEST_F(EvaluateTest, StoredFactorMultiplies) {
  MemberRecord m = MemberWithRebounds(9, {300, 400}, 0);
  m.correctionMode = 1;
  m.correctionValue = 1.1f;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  // The float 1.1f is widened to double before multiplying, so the expected value is not exactly
  // 33.0.
  EXPECT_FLOAT_EQ(m.areaStrength[0], static_cast<float>(30.0 * static_cast<double>(1.1f)));
  EXPECT_FLOAT_EQ(m.areaStrength[1], static_cast<float>(40.0 * static_cast<double>(1.1f)));
}

// Five cores of 35.0 are present. With request kCorrectionOnlyWithSixCores the stored 2.0 is
// ignored (30.0), while with the stored-value request it is applied (32.0).
TEST_F(EvaluateTest, RequestZeroAppliesTheStoredCorrectionOnlyWithSixCores) {
  MemberRecord m = MemberWithRebounds(9, std::vector<long>(10, 300), 0);
  m.correctionValue = 2.0f;
  for (int i = 0; i < 5; ++i) m.coreStrength[i] = 35.0f;
  MemberRecord r0 = m;
  EvaluateMember(r0, kCorrectionOnlyWithSixCores, rc.ctx);
  EXPECT_FLOAT_EQ(r0.areaStrength[0], 30.0f);
  MemberRecord r1 = m;
  EvaluateMember(r1, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(r1.areaStrength[0], 32.0f);
  // With a sixth core the stored 2.0 applies. It is not replaced by the derivable 35 - 30 = 5.
  m.coreStrength[5] = 35.0f;
  EvaluateMember(m, kCorrectionOnlyWithSixCores, rc.ctx);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 32.0f);
  EXPECT_FLOAT_EQ(m.correctionValue, 2.0f);  // not derived
}

TEST_F(EvaluateTest, ADamagedStoredCorrectionIsNotApplied) {
  MemberRecord m = MemberWithRebounds(9, {300, 310}, 0);
  // A NaN stored correction is not applied and is reset to 0.
  m.correctionValue = std::nanf("");
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.areaStrength[0], 30.0f);
  EXPECT_FLOAT_EQ(m.correctionValue, 0.0f);
}

// Casting date 2000-01-01 and a test date `days` later.
void SetAge(MemberRecord& m, const char* testDateUtf8) {
  // ASSERT inside a void helper returns only from the helper, so the calling test goes on after a
  // failure.
  ASSERT_TRUE(SetFieldUtf8(m.castDate, "2000年01月01日").ok());
  ASSERT_TRUE(SetFieldUtf8(m.testDate, testDateUtf8).ok());
}

TEST_F(EvaluateTest, AgeCorrectionOnlyForDeepCarbonationAndModerateStrength) {
  // Depths 7.0, 6.0, 7.0 mm: class 5, the mean 6.67 goes on the grid to 6.5, beyond the last
  // column (6.0): f = R - 6.
  MemberRecord m = MemberWithRebounds(9, {400, 400, 240}, 0);
  m.areaCarbonation[0] = 28;
  m.areaCarbonation[1] = 24;
  m.areaCarbonation[2] = 28;
  // The three areas convert to 34.0, 34.0 and 18.0. Only area 0 meets both conditions for the age
  // factor.
  SetAge(m, "2004年02月09日");  // 1500 days
  ASSERT_EQ(MemberAgeInDays(m), 1500);

  rc.ctx.ageCorrection = true;
  MemberRecord aged = m;
  EvaluateMember(aged, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(aged.convertedStrength[0], 34.0f);
  EXPECT_FLOAT_EQ(aged.areaStrength[0], static_cast<float>(0.99 * 34.0));
  EXPECT_FLOAT_EQ(aged.areaStrength[1], 34.0f);  // its own depth is 6.0 mm, not above
  EXPECT_FLOAT_EQ(aged.areaStrength[2], 18.0f);  // 18.0 is not above 20.0

  rc.ctx.ageCorrection = false;
  MemberRecord off = m;
  EvaluateMember(off, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(off.areaStrength[0], 34.0f);

  rc.ctx.ageCorrection = true;
  MemberRecord young = m;
  SetAge(young, "2002年09月27日");  // exactly 1000 days: no factor
  EvaluateMember(young, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(young.areaStrength[0], 34.0f);

  MemberRecord old = m;
  // The test date may also be given in this dashed date-time form.
  SetAge(old, "2082-02-19 08:00:00");  // 30000 days
  EvaluateMember(old, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(old.areaStrength[0], static_cast<float>(0.82 * 34.0));

  MemberRecord undated = m;
  // Without a casting date no age can be computed, so no factor is applied.
  SetFieldGbk(undated.castDate, "");
  EvaluateMember(undated, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(undated.areaStrength[0], 34.0f);
}

TEST_F(EvaluateTest, LongAgeLiaoningThirtyAreas) {
  // Standard 3 has its own curve; only the statistics path is of interest here.
  std::vector<long> rm;
  // Thirty areas cycle through seven rebound values, which leaves 29 degrees of freedom.
  for (int i = 0; i < 30; ++i) rm.push_back(350 + 3 * (i % 7));
  MemberRecord m = MemberWithRebounds(3, rm, 0);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  double sum = 0.0;
  for (int i = 0; i < 30; ++i) sum += m.areaStrength[i];
  double mean = sum / 30;
  double squares = 0.0;
  for (int i = 0; i < 30; ++i) squares += (m.areaStrength[i] - mean) * (m.areaStrength[i] - mean);
  // The expected deviation is the sample deviation of the stored area strengths, rounded to two
  // decimals. The estimate uses the unrounded mean together with the rounded s.
  const double s = RoundHalfEven(std::sqrt(squares / 29), 2);
  EXPECT_FLOAT_EQ(m.stdDev, static_cast<float>(s));
  EXPECT_FLOAT_EQ(m.meanStrength, static_cast<float>(RoundHalfEven(mean, 2)));
  EXPECT_FLOAT_EQ(m.estimatedStrength,
                  static_cast<float>(RoundHalfEven(mean - 1.645 * LiaoningDeviation(29, mean, s), 2)));
}

// An area count of 0 is raised to 1 and 200 is capped at kMaxAreas; an unknown standard falls back
// to kDefaultStandard.
TEST_F(EvaluateTest, InvalidCountsAndStandardsAreMadeSound) {
  MemberRecord m = MemberWithRebounds(9, {300}, 0);
  m.areaCount = 0;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(m.areaCount, 1);
  m.areaCount = 200;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(m.areaCount, kMaxAreas);
  m.standard = 40;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(m.standard, kDefaultStandard);
}

TEST(EvaluateWithoutRules, NoStrengthsWhereTheMissingFileWouldBeRead) {
  struct Case {
    const char* what;
    int standard;
    int tableLookup, angle, surface, pumped;
    bool evaluated;  // with no rule file at all
  } cases[] = {
      {"the file's own table", 9, 0, kHorizontalAngle, 0, 0, false},
      {"national rules without the table switch", 5, 0, kHorizontalAngle, 0, 0, false},
      {"built-in national table, horizontal, side face", 5, 1, kHorizontalAngle, 0, 0, true},
      {"built-in national table, tested upwards", 5, 1, 0, 0, 0, false},
      {"built-in national table, top face", 5, 1, kHorizontalAngle, 1, 0, false},
      {"curve with the pumped correction", 5, 0, kHorizontalAngle, 0, 1, false},
      {"curve without any correction", 11, 0, 0, 2, 0, true},  // no angle or surface corrections
  };
  // The temporary directory holds no rule file, so only the cases that need no file can be
  // evaluated.
  TempDir empty;
  RecordingContext rc{empty.path().string()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // There are five areas with rebounds 300..380.
    MemberRecord m = MemberWithRebounds(c.standard, {300, 320, 340, 360, 380}, 4);
    SetFieldGbk(m.designGrade, "C30");
    m.tableLookup = static_cast<int8_t>(c.tableLookup);
    m.angle = static_cast<uint8_t>(c.angle);
    m.surface = static_cast<uint8_t>(c.surface);
    m.pumped = static_cast<uint8_t>(c.pumped);
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    EXPECT_EQ(MemberEvaluated(m), c.evaluated);
    EXPECT_EQ(StrengthsReportable(m), c.evaluated);
    // MeetsDesignGrade returns no value for a member without strengths.
    EXPECT_EQ(MeetsDesignGrade(m, 10.0, 60.0).has_value(), c.evaluated);
    const MemberChartData chart = MemberChartNumbers(m, 10.0, 60.0);
    EXPECT_EQ(chart.bars.empty(), !c.evaluated);
    if (!c.evaluated) {
      EXPECT_TRUE(chart.Find(ChartLine::Kind::Estimated) == nullptr);
      // Unevaluated area strengths are left negative.
      for (int a = 0; a < 5; ++a) EXPECT_LT(m.areaStrength[a], 0.0f);
      EXPECT_FLOAT_EQ(m.meanRebound[1], 32.0f);  // what needs no rules is still there
      EXPECT_FLOAT_EQ(m.meanCarbonation, 1.0f);
    }
  }
  // With the file in place the same member is evaluated again.
  MemberRecord m = MemberWithRebounds(9, {300, 320, 340}, 0);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  ASSERT_FALSE(MemberEvaluated(m));
  test::WriteRules(empty.path().string(), "专用规程.CALC", *test::LinearConversionRules());
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_TRUE(MemberEvaluated(m));
  EXPECT_FLOAT_EQ(m.estimatedStrength, 30.0f);
}

// Returns the indices of the three lowest estimates in ascending order, with ties kept in list
// order. A list of three or fewer members gives an empty result. The overload for MemberList
// behaves the same way.
TEST(WeakestThree, ScansInListOrder) {
  auto members = [](std::vector<float> estimates) {
    std::vector<MemberRecord> v;
    for (float e : estimates) {
      MemberRecord m = MakeEmptyMember();
      m.estimatedStrength = e;
      v.push_back(m);
    }
    return v;
  };
  EXPECT_EQ(WeakestThree(members({25.0f, 20.0f, 20.0f, 30.0f})), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(WeakestThree(members({40, 30, 20, 10, 50})), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(WeakestThree(members({10, 10, 10, 10})), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(WeakestThree(members({10, 20, 30})).empty());
  MemberList list;
  for (const auto& m : members({31, 32, 33, 5})) list.Add(m);
  EXPECT_EQ(WeakestThree(list), (std::vector<int>{3, 0, 1}));
}

}  // namespace
}  // namespace korvane
