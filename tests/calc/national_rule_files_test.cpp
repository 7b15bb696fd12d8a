// The development rule files the build makes in Info/ hold the national standard's numbers.
#include <gtest/gtest.h>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/national_table.h"
#include "calc/rule_loader.h"
#include "calc/table_lookups.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

using test::DecimalTenths;
using test::ReadStandardCsv;

// Holds freshly allocated empty rule tables and a context for LoadRules to fill.
struct Loaded {
  std::unique_ptr<RuleTables> tables = test::EmptyRuleTables();
  CalcContext ctx;
};

// Reads the rule files the build placed under KORVANE_BIN_DIR. EXPECT is used instead of ASSERT so
// the function can still return the tables after a failure.
Loaded Load(int standard, uint8_t pumped) {
  Loaded l;
  l.ctx.appDir = std::string(KORVANE_BIN_DIR) + "/";
  Status s = LoadRules(standard, pumped, 0, l.ctx, *l.tables);
  EXPECT_TRUE(s.ok()) << s.error();
  return l;
}

class NationalRuleFile : public ::testing::TestWithParam<bool> {};

TEST_P(NationalRuleFile, ConversionTableIsTheAppendixWithItsBlanksMarked) {
  const bool pumped = GetParam();
  Loaded l = Load(5, pumped ? 1 : 0);
  auto csv = ReadStandardCsv(pumped ? "jgj23_2011_appendix_b.csv" : "jgj23_2011_appendix_a.csv");
  // The first CSV row is a header and is not part of the table.
  csv.erase(csv.begin());
  const ConversionTable& t1 = l.tables->conversion;
  // Column 0 holds R; the other 13 columns are carbonation depths 0 to 6.0 in steps of 0.5, as the
  // header row checked next shows.
  ASSERT_EQ(t1.columns, 14);
  ASSERT_EQ(t1.lastRow, static_cast<int>(csv.size()));
  for (int k = 1; k < 14; ++k) EXPECT_EQ(t1.cell(0, k), static_cast<float>(0.5 * (k - 1)));
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    // CSV values are parsed as whole tenths and then divided by ten.
    EXPECT_EQ(t1.cell(row, 0), static_cast<float>(DecimalTenths(csv[i][0]) / 10.0));
    std::vector<double> cells;
    for (int k = 1; k <= 13; ++k) cells.push_back(DecimalTenths(csv[i][k]) / 10.0);
    for (int k = 0; k < 13; ++k) {
      const NationalCell kind = ClassifyNationalCell(cells, k);
      // Cells classified as above range are stored as 61.1; every other cell must equal the CSV
      // value.
      const float expected = kind == NationalCell::AboveRange ? 61.1f : static_cast<float>(cells[k]);
      EXPECT_EQ(t1.cell(row, k + 1), expected) << "R " << csv[i][0] << " column " << k;
      // Read through the lookup at the grid point: in range the cell itself.
      if (kind == NationalCell::Value && cells[k] <= 60.0) {
        EXPECT_DOUBLE_EQ(LookupConversion(*l.tables, t1.cell(row, 0), 0.5 * k, 60.0), cells[k]);
      }
    }
  }
  // Neither file fills a separate pumped table.
  EXPECT_EQ(l.tables->pumped.columns, 0);
  EXPECT_EQ(l.tables->pumped.lastRow, 0);
}

TEST_P(NationalRuleFile, AngleAndSurfaceTables) {
  Loaded l = Load(5, GetParam() ? 1 : 0);
  auto angles = ReadStandardCsv("jgj23_2011_angle_correction.csv");
  auto surfaces = ReadStandardCsv("jgj23_2011_surface_correction.csv");
  ASSERT_EQ(l.tables->angle.columns, 10);
  ASSERT_EQ(l.tables->surface.columns, 4);
  // Columns of the angle file in the order of the nine-entry angle list, 水平0 (index 4) = 0.
  const int fileColumn[9] = {1, 2, 3, 4, 0, 5, 6, 7, 8};
  for (std::size_t i = 1; i < angles.size(); ++i) {
    const double rm = std::stod(angles[i][0]);
    for (int angle = 0; angle < 9; ++angle) {
      const double expected =
          fileColumn[angle] == 0 ? 0.0 : DecimalTenths(angles[i][fileColumn[angle]]) / 10.0;
      EXPECT_DOUBLE_EQ(LookupAngleCorrection(*l.tables, rm, angle), expected)
          << "Rm " << rm << " angle " << angle;
    }
  }
  for (std::size_t i = 1; i < surfaces.size(); ++i) {
    const double rm = std::stod(surfaces[i][0]);
    // Surface index 0 always gives no correction; indices 1 and 2 read the two CSV columns.
    EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*l.tables, rm, 0), 0.0);
    EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*l.tables, rm, 1), DecimalTenths(surfaces[i][1]) / 10.0);
    EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*l.tables, rm, 2), DecimalTenths(surfaces[i][2]) / 10.0);
  }
}

INSTANTIATE_TEST_SUITE_P(BothFiles, NationalRuleFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pumped" : "NotPumped"; });

TEST(NationalRuleFiles, Names) {
  Loaded unified = Load(5, 0);
  Loaded transport = Load(1, 0);
  Loaded pumped = Load(27, 0);
  // The name field is read up to its first NUL, at most 15 bytes, and converted from GBK.
  auto name = [](const Loaded& l) {
    return GbkToUtf8Lossy(std::string(l.tables->name.data(), strnlen(l.tables->name.data(), 15)));
  };
  EXPECT_EQ(name(unified), "统一新版");
  EXPECT_EQ(name(transport), "全国旧版");
  EXPECT_EQ(name(pumped), "全国新版");
}

TEST(NationalRuleFiles, AMemberTestedUpwardsOnTheTopSurface) {
  CalcContext ctx;
  ctx.appDir = std::string(KORVANE_BIN_DIR) + "/";
  MemberRecord m = test::MemberWithRebounds(5, {340, 300}, 0);
  m.angle = 0;    // 向上90 at Rm 34: -4.6
  m.surface = 1;  // 表面 at 34 - 4.6 = 29.4: between 1.6 (29) and 1.5 (30): 1.56 -> 1.6
  EvaluateMember(m, kUseStoredCorrection, ctx);
  EXPECT_FLOAT_EQ(m.angleCorrection[0], -4.6f);
  EXPECT_FLOAT_EQ(m.surfaceCorrection[0], 1.6f);
  // R = 34.0 - 4.6 + 1.6 = 31.0 at d = 0: the row for 31.0 of the non-pumped table.
  // Area 2: 30.0 - 5.0 + 2.0 = 27.0.
  EXPECT_FLOAT_EQ(m.angleCorrection[1], -5.0f);
  EXPECT_FLOAT_EQ(m.surfaceCorrection[1], 2.0f);
  // found makes sure that both rows, 31.0 and 27.0, appear in the CSV and were checked. Column 1
  // of each row is the value at depth 0.
  int found = 0;
  for (const auto& row : ReadStandardCsv("jgj23_2011_appendix_a.csv")) {
    if (row[0] == "31.0") {
      EXPECT_FLOAT_EQ(m.convertedStrength[0], DecimalTenths(row[1]) / 10.0f);
      ++found;
    }
    if (row[0] == "27.0") {
      EXPECT_FLOAT_EQ(m.convertedStrength[1], DecimalTenths(row[1]) / 10.0f);
      ++found;
    }
  }
  EXPECT_EQ(found, 2);
}

}  // namespace
}  // namespace korvane
