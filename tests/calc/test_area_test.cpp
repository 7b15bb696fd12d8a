// Test-area computation: mean rebound, carbonation class and depth, corrections, conversion.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <numeric>

#include "calc/calc_test_support.h"
#include "calc/carbonation.h"
#include "calc/conversion.h"
#include "calc/evaluate_member.h"
#include "calc/national_table.h"
#include "calc/rebound.h"
#include "calc/round_half_even.h"
#include "records/member_helpers.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::MemberWithRebounds;
using test::RecordingContext;
using test::TempDir;

// With the values 20 to 35, dropping the three lowest and three highest leaves 23 to 32. Those ten
// sum to 275, and 275 / 10 gives the expected 27.5.
TEST(MeanRebound, DropsThreeHighestAndThreeLowest) {
  uint8_t rising[16];
  // iota writes 20, 21, … 35, one value per slot, so the sixteen readings are already in rising
  // order.
  std::iota(rising, rising + 16, uint8_t{20});
  EXPECT_DOUBLE_EQ(MeanRebound(rising), 27.5);
  // Each of 20 to 35 appears exactly once in this shuffle, so a correct ascending sort must put 20
  // + i at index i.
  const uint8_t shuffled[16] = {35, 20, 34, 21, 33, 22, 32, 23, 31, 24, 30, 25, 29, 26, 28, 27};
  const AreaReadings sorted = SortReadings(shuffled);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(sorted[i], 20 + i);

  uint8_t equal[16];
  std::fill(equal, equal + 16, uint8_t{38});
  // When all sixteen readings are equal, dropping six of them cannot move the mean away from that
  // value.
  EXPECT_DOUBLE_EQ(MeanRebound(equal), 38.0);

  MemberRecord m = MakeEmptyMember();
  test::SetAreaRebound(m, 0, 303);  // middle ten sum to 303
  // The result is the middle-ten sum divided by ten with no rounding to whole units: 303 / 10
  // gives 30.3.
  EXPECT_DOUBLE_EQ(MeanRebound(m.readings[0]), 30.3);
  // Outliers do not count.
  uint8_t outliers[16] = {0, 0, 0, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 99, 99, 99};
  // The three zeros and the three 99s are exactly the readings that get dropped. The remaining ten
  // are all 30, so the mean is 30.0.
  EXPECT_DOUBLE_EQ(MeanRebound(outliers), 30.0);
}

// One case for CarbonationClass: the per-area depths (shorter than ten is allowed, and so is
// empty) and the class the function must return.
struct ClassCase {
  std::vector<int> depths;  // quarter millimetres, -1 not measured
  int expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const ClassCase& c, std::ostream* os) {
  *os << "depths";
  // gtest calls PrintTo to name a parameter in its failure output, so a failing case shows its
  // depths instead of raw bytes.
  for (int d : c.depths) *os << ' ' << d;
  *os << " -> " << c.expected;
}

class CarbonationClassTest : public ::testing::TestWithParam<ClassCase> {};

// Each case pins the class against the spread of the measured depths and the share of areas
// measured. For example, a range of 8 quarters (2.0 mm) with all areas measured gives 5, but 9
// quarters gives 3.
TEST_P(CarbonationClassTest, Classifies) {
  const ClassCase& c = GetParam();
  // The depths are narrowed to int8_t as CarbonationClass takes them. The -1 marker survives this,
  // and so does the largest case value, 120, which is still below 127.
  std::vector<int8_t> d(c.depths.begin(), c.depths.end());
  EXPECT_EQ(CarbonationClass(d, static_cast<int>(d.size())), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarbonationClassTest,
    ::testing::Values(
        // 1.0, 1.5, 2.0 mm in three of ten: range 1.0 mm, 30 % measured -> 4
        ClassCase{{4, 6, 8, -1, -1, -1, -1, -1, -1, -1}, 4},
        // 0.5 and 3.0 mm in two of ten: range 2.5 mm -> 2
        ClassCase{{2, -1, -1, -1, -1, 12, -1, -1, -1, -1}, 2},
        ClassCase{{4, 4, 6, 12}, 5},           // range exactly 2.0 mm, all measured
        ClassCase{{4, 4, 6, 13}, 3},           // range above 2.0 mm, all measured
        ClassCase{{4, -1, -1, -1}, 1},         // 25 % measured
        ClassCase{{-1, -1, -1}, 1},            // nothing measured
        ClassCase{{120, 120, 118}, 5},         // deep carbonation is measured like any other
        ClassCase{{100, 104, 110}, 3},
        ClassCase{{}, 0}));

TEST(CarbonationGrid, PutsTheMeanOnHalfMillimetres) {
  struct GridCase {
    double mm, expected;
  };
  for (const GridCase& c : {GridCase{1.25, 1.0}, GridCase{1.75, 2.0}, GridCase{1.3, 1.5},
                            GridCase{1.2, 1.0}, GridCase{-1.0, -1.0}, GridCase{0.25, 0.0},
                            GridCase{0.75, 1.0}, GridCase{2.24, 2.0}, GridCase{2.26, 2.5},
                            GridCase{6.67, 6.5}, GridCase{0.0, 0.0}}) {
    // The input depth is streamed so that a failing iteration names which case broke.
    EXPECT_DOUBLE_EQ(OnHalfMillimetreGrid(c.mm), c.expected) << c.mm;
  }
}

// Members of the test's own curve file (standard 9): f = R - d with d in mm.
class DepthSelectionTest : public ::testing::Test {
 protected:
  // Before each test, writes the linear rule tables into the temporary folder under the file name
  // the standard-9 cases read.
  void SetUp() override { test::WriteRules(dir.path().string(), "专用规程.CALC", *rules); }
  // dir must be declared before rules and rc: members are built in declaration order, and rc is
  // constructed from dir's path.
  TempDir dir;
  std::unique_ptr<RuleTables> rules = test::LinearConversionRules();
  RecordingContext rc{dir.path().string()};
};

TEST_F(DepthSelectionTest, ClassFourUsesTheMeanForEveryArea) {
  MemberRecord m = MemberWithRebounds(9, std::vector<long>(10, 300), -1);
  m.areaCarbonation[0] = 4;  // 1.0 mm
  m.areaCarbonation[1] = 6;  // 1.5 mm
  m.areaCarbonation[2] = 8;  // 2.0 mm
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.meanCarbonation, 1.5f);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(m.convertedStrength[i], 28.5f) << i;
  // A clean evaluation records no status message in the context.
  EXPECT_TRUE(rc.statuses->empty());
}

TEST_F(DepthSelectionTest, ClassTwoUsesOwnDepthsWhereMeasured) {
  MemberRecord m = MemberWithRebounds(9, std::vector<long>(10, 300), -1);
  m.areaCarbonation[0] = 2;   // 0.5 mm
  m.areaCarbonation[5] = 12;  // 3.0 mm
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.meanCarbonation, 2.0f);  // 1.75 on the grid
  EXPECT_EQ(CarbonationClass(m), 2);
  for (int i = 0; i < 10; ++i) {
    const float expected = i == 0 ? 29.5f : (i == 5 ? 27.0f : 28.0f);
    EXPECT_FLOAT_EQ(m.convertedStrength[i], expected) << i;
  }
}

// With every area left at -1, the mean stays -1 and the class is 1. Each area converts to 0
// instead of to the rebound value.
TEST_F(DepthSelectionTest, NoCarbonationMeasuredConvertsTheTableToZero) {
  MemberRecord m = MemberWithRebounds(9, {300, 320, 340}, -1);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.meanCarbonation, -1.0f);
  EXPECT_EQ(CarbonationClass(m), 1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(m.convertedStrength[i], 0.0f);
}

// Rule file with non-zero corrections: T2 adds -3.0 for every angle but 水平0, T3 adds 1.0 on
// top and -2.0 on the bottom, both over Rm 20 .. 50.
std::unique_ptr<RuleTables> RulesWithCorrections() {
  // Row 0 of each table is all zeros. Rows 1 and 2 carry the same values at Rm 20 and 50, so any
  // Rm between them reads the same correction. Column 5 of the angle table (angle index 4) is the
  // horizontal column that stays 0.
  auto t = test::LinearConversionRules();
  test::FillTable(t->angle, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                             {20, -3, -3, -3, -3, 0, -3, -3, -3, -3},
                             {50, -3, -3, -3, -3, 0, -3, -3, -3, -3}});
  // lastRow marks rows 1 and 2 as the table's data rows.
  t->angle.lastRow = 2;
  // The surface columns after the Rm key are side (0), top (1.0) and bottom (-2.0), matching
  // surface indices 0, 1 and 2.
  test::FillTable(t->surface, {{0, 0, 0, 0}, {20, 0, 1, -2}, {50, 0, 1, -2}});
  return t;
}

// One case: a standard, the rule file name written for it, the angle and surface indices set on
// the member, and the corrections expected for area 0.
struct FaceCase {
  int standard;
  const char* file;
  int angle;
  int surface;
  float angleCorrection;
  float surfaceCorrection;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
  *os << "standard " << c.standard << " angle " << c.angle << " surface " << c.surface;
}

class CorrectionSourcesTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(CorrectionSourcesTest, AngleAndSurfaceByStandard) {
  const FaceCase& c = GetParam();
  TempDir dir;
  // Each case writes its own rule file into a fresh folder, so no case reads another case's file.
  test::WriteRules(dir.path().string(), c.file, *RulesWithCorrections());
  RecordingContext rc(dir.path().string());
  // One area with rebound 30.0 (300) and depth 0, which falls inside the Rm 20 to 50 span of the
  // correction tables.
  MemberRecord m = MemberWithRebounds(c.standard, {300}, 0);
  m.angle = static_cast<uint8_t>(c.angle);
  m.surface = static_cast<uint8_t>(c.surface);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_TRUE(rc.statuses->empty()) << rc.statuses->front();
  EXPECT_FLOAT_EQ(m.angleCorrection[0], c.angleCorrection);
  EXPECT_FLOAT_EQ(m.surfaceCorrection[0], c.surfaceCorrection);
}

// With standard 9, angle 0 reads the -3.0 column and surface 1 reads the top value, 1.0. Angle 4
// is the horizontal column (0.0), and surface 2 is the bottom value (-2.0).
INSTANTIATE_TEST_SUITE_P(
    Cases, CorrectionSourcesTest,
    ::testing::Values(FaceCase{9, "专用规程.CALC", 0, 1, -3.0f, 1.0f},
                      FaceCase{9, "专用规程.CALC", 4, 2, 0.0f, -2.0f},
                      FaceCase{11, "江苏规程.CALC", 0, 1, 0.0f, 0.0f},   // neither correction
                      FaceCase{0, "北京规程1.CALC", 0, 1, 0.0f, 1.0f},   // no angle correction
                      FaceCase{26, "深圳规程2.CALC", 8, 2, 0.0f, -2.0f},
                      // Guizhou pumped: the built-in angle table (Rm 30, column 1: -5.0)
                      FaceCase{21, "贵州泵送.CALC", 0, 1, -5.0f, 1.0f},
                      // Standard 12 not pumped reads T3 of its file.
                      FaceCase{12, "山东规程.CALC", 0, 2, -3.0f, -2.0f}));

// The file's surface table gets 31 data rows keyed Rm 20 to 50 (19 + r), with its correction
// columns left as FillTable leaves them. The expected 1.7 is then the built-in table's top value
// at Rm 30.
TEST(CorrectionSources, PumpedStandards12And27UseTheBuiltInSurfaceTable) {
  TempDir dir;
  auto rules = RulesWithCorrections();
  // 31 data rows, as the national surface table has: the built-in table may use all its rows.
  test::FillTable(rules->surface, {{0, 0, 0, 0}});
  rules->surface.columns = 4;
  rules->surface.lastRow = 31;
  for (int r = 1; r <= 31; ++r) rules->surface.cell(r, 0) = static_cast<float>(19 + r);
  // Both file names are written because the two standards are expected to look their rules up
  // under different names.
  test::WriteRules(dir.path().string(), "全国新版.CALC", *rules);
  test::WriteRules(dir.path().string(), "山东规程.CALC", *rules);
  RecordingContext rc(dir.path().string());
  for (int standard : {12, 27}) {
    MemberRecord m = MemberWithRebounds(standard, {330}, 0);
    m.pumped = 1;
    // Rebound 33.0 plus the -3.0 angle correction gives 30.0, the key used for the surface lookup.
    m.angle = 0;    // -3.0: the surface key is Rm + angle correction = 30.0
    m.surface = 1;  // top: 1.7 at Rm 30
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    EXPECT_FLOAT_EQ(m.angleCorrection[0], -3.0f) << standard;
    EXPECT_FLOAT_EQ(m.surfaceCorrection[0], 1.7f) << standard;
  }
  EXPECT_TRUE(rc.statuses->empty());
}

// With perAreaFaces set, the angle and surface come from each area's own bytes. Area 0's angle 0
// gives -3.0, area 1's surface 2 gives -2.0, and area 2, which sets neither, gets no angle
// correction. With perAreaFaces cleared, the member's horizontal angle 4 and side surface 0 give
// no correction on any area.
TEST(PerAreaFaces, TheMembersOwnByteDecides) {
  TempDir dir;
  test::WriteRules(dir.path().string(), "专用规程.CALC", *RulesWithCorrections());
  RecordingContext rc(dir.path().string());
  MemberRecord perArea = MemberWithRebounds(9, {300, 300, 300}, 0);
  perArea.perAreaFaces = 1;
  perArea.angle = 4;
  perArea.surface = 0;
  perArea.areaAngle[0] = 0;
  perArea.areaSurface[1] = 2;
  MemberRecord whole = perArea;
  whole.perAreaFaces = 0;

  // Evaluated in either order, each member gives the same results.
  MemberRecord a1 = perArea, b1 = whole, a2 = perArea, b2 = whole;
  EvaluateMember(a1, kUseStoredCorrection, rc.ctx);
  EvaluateMember(b1, kUseStoredCorrection, rc.ctx);
  EvaluateMember(b2, kUseStoredCorrection, rc.ctx);
  EvaluateMember(a2, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(std::memcmp(&a1, &a2, sizeof a1), 0);
  EXPECT_EQ(std::memcmp(&b1, &b2, sizeof b1), 0);

  EXPECT_FLOAT_EQ(a1.angleCorrection[0], -3.0f);
  EXPECT_FLOAT_EQ(a1.surfaceCorrection[1], -2.0f);
  EXPECT_FLOAT_EQ(a1.angleCorrection[2], 0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(b1.angleCorrection[i], 0.0f);
    EXPECT_FLOAT_EQ(b1.surfaceCorrection[i], 0.0f);
  }
}

// One power curve f = a R^b 10^(c d): its coefficients, the number of decimals RoundHalfEven
// keeps, and a depth cap (0 means none).
struct CurveCase {
  int standard;
  bool pumped;
  int surface;
  double a, b, c;  // f = a R^b 10^(c d)
  int decimals;
  double cap;      // 0: none
};

void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << "standard " << c.standard << (c.pumped ? " pumped" : "") << " surface " << c.surface;
}

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, PowerCurvesWithRoundingAndCap) {
  const CurveCase& cc = GetParam();
  // The last argument false asks for curve mode; with true, standard 5 routes to the national
  // table instead, as the routing test shows.
  const ConversionCase& conv = FindConversionCase(cc.standard, cc.pumped, cc.surface, false);
  // Power curves are expected not to read rule tables, so an empty RuleTables is enough here.
  RuleTables empty;
  for (double r : {20.0, 30.0, 37.4, 45.0}) {
    for (double d : {-1.0, 0.0, 1.0, 3.5, 6.0, 8.0}) {
      // Depths above a positive cap are clamped to it. For example, with cap 6.0, d = 8.0 is used
      // as 6.0; the not-measured -1 and any depth with cap 0 pass unchanged.
      const double used = cc.cap > 0 && d > cc.cap ? cc.cap : d;
      EXPECT_DOUBLE_EQ(CappedDepth(conv, d), used);
      double expected = RoundHalfEven(cc.a * std::pow(r, cc.b) * std::pow(10.0, cc.c * used),
                                      cc.decimals);
      // For standard 27, QingdaoAdjustment is applied to the value after rounding, not before.
      if (cc.standard == 27) expected = QingdaoAdjustment(expected);
      EXPECT_DOUBLE_EQ(ConvertStrength(conv, empty, cc.pumped, r, used, 60.0), expected)
          << "standard " << cc.standard << " R " << r << " d " << d;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, CurveTest,
    ::testing::Values(CurveCase{0, false, 0, 0.210595, 1.4863, -0.0062, 2, 0},
                      CurveCase{0, true, 1, 0.462321, 1.2824, -0.0092, 2, 0},
                      CurveCase{0, false, 2, 0.030685, 1.903, -0.0097, 2, 0},
                      CurveCase{3, false, 0, 0.005566, 2.253034, -0.002732, 2, 0},
                      CurveCase{4, true, 0, 0.076549, 1.634575, -0.003959, 2, 0},
                      CurveCase{5, true, 0, 0.034488, 1.94, -0.0173, 1, 6.0},
                      CurveCase{10, true, 0, 0.00548, 2.449, -0.00836, 1, 6.0},
                      CurveCase{11, false, 0, 0.40768, 1.26881, -0.01272, 1, 6.0},
                      CurveCase{12, true, 0, 0.01374, 2.19, -0.0153, 1, 0},
                      CurveCase{12, false, 0, 0.02216, 2.0492, -0.0204, 1, 0},
                      CurveCase{21, true, 0, 0.015833, 2.1893, -0.01, 1, 6.0},
                      CurveCase{25, false, 0, 0.03622, 1.949, -0.0165, 1, 0},
                      CurveCase{27, true, 0, 0.0104, 2.2804, -0.0242, 1, 0},
                      CurveCase{27, false, 0, 0.0176, 2.141, -0.0289, 1, 0},
                      CurveCase{28, true, 0, 0.030111, 1.991718, -0.017347, 2, 0},
                      CurveCase{28, true, 2, 0.02087, 2.011928, -0.01485, 2, 0}));

// Both provinces clamp depth at 6.0 mm, so 7.5 is used as 6.0. Fujian uses a saturating depth term
// 1 - 1.3241^-d; Yunnan uses a quadratic in R times the usual depth factor. Both round to one
// decimal.
TEST(Curves, FujianAndYunnanFormulas) {
  RuleTables empty;
  const ConversionCase& fujian = FindConversionCase(14, false, 0, false);
  const ConversionCase& yunnan = FindConversionCase(20, true, 0, false);
  for (double r : {25.0, 33.3, 48.0}) {
    for (double d : {-1.0, 0.0, 2.5, 6.0, 7.5}) {
      const double used = d > 6.0 ? 6.0 : d;
      EXPECT_DOUBLE_EQ(CappedDepth(fujian, d), used);
      EXPECT_DOUBLE_EQ(CappedDepth(yunnan, d), used);
      EXPECT_DOUBLE_EQ(
          ConvertStrength(fujian, empty, false, r, used, 60.0),
          RoundHalfEven(0.013187 * std::pow(r, 2.189) *
                            std::pow(10.0, -0.2433 * (1 - std::pow(1.3241, -used))), 1));
      EXPECT_DOUBLE_EQ(ConvertStrength(yunnan, empty, false, r, used, 60.0),
                       RoundHalfEven((0.0022 * r * r + 1.506 * r - 16) *
                                         std::pow(10.0, -0.0173 * used), 1));
    }
  }
}

TEST(Curves, WorkedValues) {
  RuleTables empty;
  // Standard 5, pumped, curve mode, R = 30.0, d = 1.0.
  EXPECT_DOUBLE_EQ(ConvertStrength(FindConversionCase(5, true, 0, false), empty, true, 30.0, 1.0, 60.0),
                   24.3);
  // Standard 27 not pumped with a curve value of 12.0.
  EXPECT_DOUBLE_EQ(QingdaoAdjustment(12.0), 12.0 * (1.5357 - 0.0357 * 12.0));
  // 12 × (1.5357 - 0.4284) = 12 × 1.1073 = 13.2876.
  EXPECT_NEAR(QingdaoAdjustment(12.0), 13.2876, 1e-12);
  // 55 uses the second form: 55 × (1.3571 - 0.0071 × 55) = 55 × 0.9666 = 53.163.
  EXPECT_NEAR(QingdaoAdjustment(55.0), 53.163, 1e-12);
  // Values just outside 10 to 15 and just below 50, and 30, 59.9999 and 61.1, come back exactly
  // unchanged (EXPECT_EQ, not a tolerance).
  for (double f : {9.9999, 15.0001, 30.0, 49.9999, 59.9999, 61.1}) {
    EXPECT_EQ(QingdaoAdjustment(f), f) << f;
  }
  // 0.357 is 0.0357 × 10, so the lower edge, 10, already takes the first form.
  EXPECT_NEAR(QingdaoAdjustment(10.0), 10.0 * (1.5357 - 0.357), 1e-12);
  EXPECT_NEAR(QingdaoAdjustment(15.0), 15.0 * (1.5357 - 0.0357 * 15.0), 1e-12);
  EXPECT_NEAR(QingdaoAdjustment(50.0), 50.0 * (1.3571 - 0.0071 * 50.0), 1e-12);
}

struct NoneCase {
  int standard;
  bool pumped;
  int surface;
};

// These standard, pumped and surface combinations have no conversion in the catalogue, and
// ConvertStrength then returns exactly 0.
TEST(Curves, CasesWithoutConversionGiveZero) {
  RuleTables empty;
  for (const NoneCase& c : {NoneCase{10, false, 0}, NoneCase{21, false, 0}, NoneCase{0, false, 3}}) {
    const ConversionCase& conv = FindConversionCase(c.standard, c.pumped, c.surface, false);
    EXPECT_EQ(conv.method, ConversionMethod::None);
    EXPECT_EQ(ConvertStrength(conv, empty, c.pumped, 35.0, 1.0, 60.0), 0.0);
  }
  // Without readings a power curve has no value: the area converts to 0, not to NaN.
  EXPECT_EQ(ConvertStrength(FindConversionCase(5, true, 0, false), empty, true, -6.0, 0.0, 60.0),
            0.0);
}

// With the table flag, standard 5 goes to the national table whether pumped or not. In curve mode,
// unpumped standard 5 reads the rule file with a 6.0 mm cap. Standard 22 caps at 10.0 mm.
TEST(Curves, ConversionCatalogueRoutesEveryStandard) {
  EXPECT_EQ(FindConversionCase(5, false, 0, true).method, ConversionMethod::NationalTable);
  EXPECT_EQ(FindConversionCase(5, true, 0, true).method, ConversionMethod::NationalTable);
  EXPECT_EQ(FindConversionCase(5, false, 0, false).method, ConversionMethod::RuleFileTable);
  EXPECT_EQ(FindConversionCase(5, false, 0, false).depthCap, 6.0);
  EXPECT_EQ(FindConversionCase(28, false, 1, false).method, ConversionMethod::NationalTableNotPumped);
  EXPECT_EQ(FindConversionCase(22, false, 0, false).depthCap, 10.0);
  // Pumped alternates with parity (even standards are pumped). Each listed standard reads its rule
  // file with no depth cap, even with the table flag set.
  for (int s : {1, 2, 6, 7, 8, 9, 13, 15, 16, 17, 18, 19, 23, 24, 26}) {
    const ConversionCase& c = FindConversionCase(s, s % 2 == 0, 1, true);
    EXPECT_EQ(c.method, ConversionMethod::RuleFileTable) << s;
    EXPECT_EQ(c.depthCap, 0.0) << s;
  }
}

// Every row of both national tables at its grid points, through whole member evaluations in
// table mode (horizontal, side surface: no corrections; no rule file needed for the table).
class TableModeTest : public ::testing::TestWithParam<bool> {};

// For each of the 13 depth columns (0 to 6.0 mm in 0.5 steps), the CSV rows are fed in batches of
// up to kMaxAreas areas per member. Each rebound comes from the row's first cell, and each depth
// of 2k quarter millimetres makes a mean of 0.5k mm.
TEST_P(TableModeTest, EveryRowAtItsGridPoints) {
  const bool pumped = GetParam();
  auto csv = test::ReadStandardCsv(pumped ? "jgj23_2011_appendix_b.csv" : "jgj23_2011_appendix_a.csv");
  // The first CSV row holds headings, not data.
  csv.erase(csv.begin());
  TempDir dir;
  RecordingContext rc(dir.path().string());
  int checked = 0;
  for (int k = 0; k < 13; ++k) {
    for (std::size_t first = 0; first < csv.size(); first += kMaxAreas) {
      // The last batch takes whatever rows remain, so it may be shorter than kMaxAreas.
      const std::size_t count = std::min<std::size_t>(kMaxAreas, csv.size() - first);
      std::vector<long> rm;
      for (std::size_t i = 0; i < count; ++i) rm.push_back(test::DecimalTenths(csv[first + i][0]));
      MemberRecord m = MemberWithRebounds(5, rm, 2 * k);
      m.tableLookup = 1;
      m.pumped = pumped ? 1 : 0;
      EvaluateMember(m, kUseStoredCorrection, rc.ctx);
      ASSERT_FLOAT_EQ(m.meanCarbonation, 0.5f * k);
      for (std::size_t i = 0; i < count; ++i) {
        const auto& row = csv[first + i];
        std::vector<double> cells;
        for (int j = 1; j <= 13; ++j) cells.push_back(test::DecimalTenths(row[j]) / 10.0);
        double expected = cells[k];
        // Cells classed above range are expected as 61.1, not as their printed value.
        if (ClassifyNationalCell(cells, k) == NationalCell::AboveRange) expected = 61.1;
        // The comparison is exact: the member stores a float, so the expected value is narrowed
        // the same way.
        EXPECT_EQ(m.convertedStrength[i], static_cast<float>(expected))
            << "R " << row[0] << " d " << 0.5 * k;
        ++checked;
      }
    }
  }
  // Thirteen depths per row: this proves every cell of the table was compared, with no batch
  // skipped.
  EXPECT_EQ(checked, 13 * static_cast<int>(csv.size()));
}

// The name generator makes the two instances read Pumped and NotPumped instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothTables, TableModeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pumped" : "NotPumped"; });

TEST(TableMode, WorkedExamples) {
  TempDir dir;
  RecordingContext rc(dir.path().string());
  MemberRecord m = MemberWithRebounds(5, {300, 301, 302}, 0);
  m.tableLookup = 1;
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(m.convertedStrength[0], 23.3f);
  // 23.45 lies exactly halfway between 23.4 and 23.5; half-to-even keeps 23.4 because its last
  // digit, 4, is even.
  EXPECT_FLOAT_EQ(m.convertedStrength[1], 23.4f);  // mean of 23.3 and 23.6, tie to even
  EXPECT_FLOAT_EQ(m.convertedStrength[2], 23.6f);
  // Deeper than 6.0 mm: capped to the last column.
  MemberRecord deep = MemberWithRebounds(5, {300}, 40);
  deep.tableLookup = 1;
  EvaluateMember(deep, kUseStoredCorrection, rc.ctx);
  EXPECT_FLOAT_EQ(deep.convertedStrength[0], 14.7f);
}

}  // namespace
}  // namespace korvane
