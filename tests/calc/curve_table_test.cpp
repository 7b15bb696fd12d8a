// A rule file built from curve coefficients gives, through the evaluation, the curve's
// strengths at the table's points.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/calc_test_support.h"
#include "calc/curve_table.h"
#include "calc/evaluate_member.h"
#include "calc/round_half_even.h"
#include "calc/rule_file_writer.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

// The curve is a × R^b × 10^(c × d), rounded to `decimals`; 20.0 to 60.0 by 0.2 gives 201 rows,
// and 0.0 to 6.0 by 0.5 gives 13 depth columns beside the key column, 14 in all.
CurveDefinition NationalPumpedCurve() {
  CurveDefinition definition;
  definition.a = 0.034488;
  definition.b = 1.94;
  definition.c = -0.0173;
  definition.decimals = 1;
  definition.rebound = {20.0, 60.0, 0.2};
  definition.depths = {0.0, 6.0, 0.5};
  return definition;
}

TEST(CurveTable, EvaluationThroughTheBuiltFileReproducesTheCurve) {
  const CurveDefinition definition = NationalPumpedCurve();
  auto tables = test::EmptyRuleTables();
  ASSERT_TRUE(StoreCurveTable(definition, *tables).ok());
  EXPECT_EQ(tables->conversion.lastRow, 201);
  EXPECT_EQ(tables->conversion.columns, 14);

  TempDir app, data;
  // The file goes to the data folder and the application folder stays empty, so standard 9's
  // evaluation can only find it through dataDir.
  test::WriteRules(data.path().string(), "专用规程.CALC", *tables);
  test::RecordingContext rc(app.path().string());
  rc.ctx.dataDir = data.path().string() + "/";

  int compared = 0;
  // Depth is counted in quarters of a millimetre, stepping by two so each depth is a table column.
  for (int quarters = 0; quarters <= 24; quarters += 2) {  // 0.0 .. 6.0 mm
    // `first` steps 2.0 in R and each member holds ten areas 0.2 apart, so together they visit
    // every row; the member starting at 60.0 has a single area.
    for (long first = 200; first <= 600; first += 10 * 2) {
      // Ten areas a row apart: R = first, first + 0.2, ...
      std::vector<long> rm;
      for (long r = first; r < first + 20 && r <= 600; r += 2) rm.push_back(r);
      MemberRecord m = test::MemberWithRebounds(9, rm, quarters);
      EvaluateMember(m, kUseStoredCorrection, rc.ctx);
      for (std::size_t i = 0; i < rm.size(); ++i) {
        const double expected = CurveStrength(definition, rm[i] / 10.0, quarters * 0.25);
        if (expected > 60.0) continue;  // shown as above range, not as a number
        ++compared;
        EXPECT_FLOAT_EQ(m.areaStrength[i], static_cast<float>(expected))
            << "R " << rm[i] / 10.0 << " d " << quarters * 0.25;
      }
    }
  }
  EXPECT_GT(compared, 1500);  // of 13 x 201 points, those not above 60 MPa
  // No status text means the file was read without complaint.
  EXPECT_TRUE(rc.statuses->empty());
}

TEST(CurveTable, RoundsHalfToEvenAtTheChosenDecimals) {
  CurveDefinition definition = NationalPumpedCurve();
  definition.decimals = 2;
  const double raw = 0.034488 * std::pow(30.0, 1.94) * std::pow(10.0, -0.0173 * 2.0);
  EXPECT_DOUBLE_EQ(CurveStrength(definition, 30.0, 2.0), RoundHalfEven(raw, 2));
  definition.decimals = 0;
  EXPECT_DOUBLE_EQ(CurveStrength(definition, 30.0, 2.0), RoundHalfEven(raw, 0));
}

TEST(CurveTable, RangesTheTableCannotHoldAreRefused) {
  struct Case {
    ValueSteps rebound;
    ValueSteps depths;
  };
  const Case cases[] = {
      {{20.0, 60.0, 0.0}, {0.0, 6.0, 0.5}},    // no step
      {{60.0, 20.0, 0.2}, {0.0, 6.0, 0.5}},    // backwards
      {{10.0, 70.0, 0.1}, {0.0, 6.0, 0.5}},    // 601 rows
      {{20.0, 60.0, 0.2}, {0.0, 10.0, 0.5}},   // 21 columns
      {{20.0, 60.0, NAN}, {0.0, 6.0, 0.5}},
  };
  for (const Case& c : cases) {
    CurveDefinition definition = NationalPumpedCurve();
    definition.rebound = c.rebound;
    definition.depths = c.depths;
    auto tables = test::EmptyRuleTables();
    EXPECT_FALSE(StoreCurveTable(definition, *tables).ok()) << c.rebound.high << " " << c.depths.high;
    // A refused definition leaves the tables untouched, with lastRow still 0 as in empty tables.
    EXPECT_EQ(tables->conversion.lastRow, 0);
  }
}

}  // namespace
}  // namespace korvane
