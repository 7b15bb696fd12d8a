// Rule tables from CSV text: the layouts, the checks, and the round trip through a rule file.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>

#include "calc/calc_test_support.h"
#include "calc/csv_cells.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_loader.h"
#include "calc/rule_table_csv.h"
#include "calc/table_lookups.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// Header row with the carbonation steps 0.0, 0.5 and 1.0, then three data rows. They carry a
// quoted cell, a CRLF ending, a blank line and spaces around a cell, so one text checks that none
// of these changes the numbers read.
constexpr const char* kConversionCsv =
    "R,0.0,0.5,1.0\n"
    "20.0,10.3,10.1,\"9.9\"\n"
    "20.2,10.5,10.3,10.0\r\n"
    "\n"
    "20.4, 10.7 ,10.5,10.2\n";

// Nine angle columns after the key, so the table reads as ten columns. The labels are words, and
// the reader must not try to parse them as numbers.
constexpr const char* kAngleCsv =
    "Rm,up90,up60,up45,up30,h0,down30,down45,down60,down90\n"
    "20,-6.0,-5.0,-4.0,-3.0,0,2.5,3.0,3.5,4.0\n"
    "21,-5.9,-4.9,-4.0,-3.0,0,2.5,3.0,3.5,4.0\n";

// Three surface columns after the key, with keys rising in steps of 1.
constexpr const char* kSurfaceCsv =
    "Rm,侧面,表面,底面\n"
    "20,0,2.5,-3.0\n"
    "21,0,2.4,-2.9\n"
    "22,0,2.3,-2.8\n";

// Header steps 0.5 apart, the only spacing a pumped header is allowed (see the refused 0,1 header
// below).
constexpr const char* kPumpedCsv =
    "f,0.0,0.5,1.0\n"
    "10,1.0,0.8,0.6\n"
    "20,2.0,1.6,1.2\n";

// Each kind fills only its own table, so all four can be read into the same RuleTables one after
// another.
TEST(RuleTableCsv, ReadsEachLayout) {
  auto t = test::EmptyRuleTables();
  // The three-byte prefix ahead of the header must not disturb the header's cells or the first
  // key.
  ASSERT_TRUE(ReadRuleTableCsv("\xEF\xBB\xBF" + std::string(kConversionCsv),
                               RuleTableKind::Conversion, *t).ok());
  EXPECT_EQ(t->conversion.columns, 4);
  // Three data rows give lastRow 3: the blank line is skipped, and rows are counted from 1 after
  // header row 0.
  EXPECT_EQ(t->conversion.lastRow, 3);
  EXPECT_EQ(t->conversion.cell(0, 0), 0.0f);  // the header's first cell is not read
  EXPECT_EQ(t->conversion.cell(0, 3), 1.0f);
  // The quoted "9.9" reads as the number.
  EXPECT_EQ(t->conversion.cell(1, 3), 9.9f);
  EXPECT_EQ(t->conversion.cell(3, 0), 20.4f);
  // The spaces in " 10.7 " are trimmed before parsing.
  EXPECT_EQ(t->conversion.cell(3, 1), 10.7f);

  ASSERT_TRUE(ReadRuleTableCsv(kAngleCsv, RuleTableKind::Angle, *t).ok());
  EXPECT_EQ(t->angle.columns, 10);
  EXPECT_EQ(t->angle.cell(2, 1), -5.9f);
  EXPECT_EQ(t->angle.cell(0, 1), 0.0f);  // labels are not read
  ASSERT_TRUE(ReadRuleTableCsv(kSurfaceCsv, RuleTableKind::Surface, *t).ok());
  EXPECT_EQ(t->surface.lastRow, 3);
  EXPECT_EQ(t->surface.cell(3, 3), -2.8f);
  ASSERT_TRUE(ReadRuleTableCsv(kPumpedCsv, RuleTableKind::Pumped, *t).ok());
  // Unlike the angle labels, a numeric header keeps its steps: cell (0,2) is 0.5.
  EXPECT_EQ(t->pumped.cell(0, 2), 0.5f);
  EXPECT_EQ(t->pumped.cell(2, 3), 1.2f);
}

// One CSV text that ReadRuleTableCsv must refuse, with two pieces of text its message must
// contain.
struct BadCase {
  RuleTableKind kind;
  std::string csv;
  std::string where;  // the position the message must name
  std::string what;   // and a word of the reason
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const BadCase& c, std::ostream* os) { *os << "table " << static_cast<int>(c.kind) << " at " << c.where; }

class BadTableTest : public ::testing::TestWithParam<BadCase> {};

// Each refusal must name where it happened and why, and leave the angle table's column count as
// set.
TEST_P(BadTableTest, IsRefusedWithRowAndColumn) {
  const BadCase& c = GetParam();
  auto t = test::EmptyRuleTables();
  t->angle.columns = 7;  // a refused table leaves what was there
  Status s = ReadRuleTableCsv(c.csv, c.kind, *t);
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().find(c.where), std::string::npos) << s.error();
  EXPECT_NE(s.error().find(c.what), std::string::npos) << s.error();
  EXPECT_EQ(t->angle.columns, 7);
}

// A two-column conversion table with dataRows rows keyed 0.1 apart. For example, i = 0 gives 10.0,
// i = 9 gives 10.9, i = 10 gives 11.0, and i = 511 gives 61.1.
std::string ManyRows(int dataRows) {
  std::string csv = "R,0.0,0.5\n";
  // Keys 10.0, 10.1, ...: a full table still stays within the rebound values a key may have.
  for (int i = 0; i < dataRows; ++i) {
    // i / 10 supplies the whole part and i % 10 the tenth.
    csv += std::to_string(10 + i / 10) + "." + std::to_string(i % 10) + ",1,1\n";
  }
  return csv;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTableTest,
    ::testing::Values(
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,x\n21,1,1\n", "row 1 (line 2), column 2",
                "not a number"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,\n21,1,1\n", "row 1 (line 2), column 2",
                "empty"},
        BadCase{RuleTableKind::Conversion, "R,0,d0.5\n20,1,1\n21,1,1\n", "row 0 (line 1), column 2",
                "not a number"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,1\n\n21,1\n", "row 2 (line 4), column 2",
                "2 columns"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,1\n20,1,1\n", "row 2 (line 3), column 0",
                "未递增"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,1\n20.2,1,1\n20.5,1,1\n",
                "row 3 (line 4), column 0", "等间距"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,1\n20.25,1,1\n",
                "row 2 (line 3), column 0", "0.1 的整数倍"},
        BadCase{RuleTableKind::Conversion, "R,0,1,1.5\n20,1,1,1\n21,1,1,1\n",
                "row 0 (line 1), column 3", "等间距"},
        BadCase{RuleTableKind::Conversion, "R,1,0.5\n20,1,1\n21,1,1\n", "row 0 (line 1), column 2",
                "未递增"},
        BadCase{RuleTableKind::Conversion, "R,0,0.5\n20,1,1\n", "row 2, column 0",
                "two data rows"},
        BadCase{RuleTableKind::Conversion, ManyRows(512), "row 512 (line 513), column 0", "512"},
        BadCase{RuleTableKind::Conversion,
                "R,0,0.5,1,1.5,2,2.5,3,3.5,4,4.5,5,5.5,6,6.5,7,7.5,8,8.5\n"
                "20,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n21,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1\n",
                "row 0 (line 1), column 18", "19 columns"},
        BadCase{RuleTableKind::Angle, "Rm,a,b\n20,1,2\n21,1,2\n", "row 0 (line 1), column 3",
                "one column per angle"},
        BadCase{RuleTableKind::Surface, "Rm,s,t,b\n20,0,1,2\n21,0,1\n", "row 2 (line 3), column 3",
                "3 columns"},
        BadCase{RuleTableKind::Pumped, "f,0,1\n10,1,1\n20,1,1\n", "row 0 (line 1), column 2",
                "间距须为 0.5"},
        BadCase{RuleTableKind::Pumped, "", "", "empty"}));

// 511 data rows is the most accepted; ManyRows(512) is refused above.
TEST(RuleTableCsv, ACapacityFullTableIsAccepted) {
  auto t = test::EmptyRuleTables();
  ASSERT_TRUE(ReadRuleTableCsv(ManyRows(511), RuleTableKind::Conversion, *t).ok());
  EXPECT_EQ(t->conversion.lastRow, 511);
}

// Reads the CSV texts into tables and writes them under the file name that standard 9 picks.
// LoadRules then reads them back, and each lookup must return the number typed in the CSV.
TEST(RuleTableCsv, BuiltFileLoadsWithTheLoaderAndGivesTheCsvNumbers) {
  test::TempDir dir;
  auto t = test::EmptyRuleTables();
  std::memcpy(t->name.data(), "LAB", 3);
  ASSERT_TRUE(ReadRuleTableCsv(kConversionCsv, RuleTableKind::Conversion, *t).ok());
  ASSERT_TRUE(ReadRuleTableCsv(kAngleCsv, RuleTableKind::Angle, *t).ok());
  ASSERT_TRUE(ReadRuleTableCsv(kSurfaceCsv, RuleTableKind::Surface, *t).ok());
  ASSERT_TRUE(ReadRuleTableCsv(kPumpedCsv, RuleTableKind::Pumped, *t).ok());
  test::WriteRules(dir.path().string(), "专用规程.CALC", *t);

  test::RecordingContext rc(dir.path().string());
  auto loaded = test::EmptyRuleTables();
  uint8_t pumped = 1;
  ASSERT_TRUE(LoadRules(9, pumped, 0, rc.ctx, *loaded).ok());
  EXPECT_EQ(std::string(loaded->name.data(), 3), "LAB");
  // Row 20.2, carbonation column 1.0 in kConversionCsv holds 10.0.
  EXPECT_DOUBLE_EQ(LookupConversion(*loaded, 20.2, 1.0, 60.0), 10.0);
  EXPECT_DOUBLE_EQ(LookupAngleCorrection(*loaded, 21.0, 0), -5.9);
  // Surface index 2 reads the third surface column, where row 22 holds -2.8.
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*loaded, 22.0, 2), -2.8);
  EXPECT_DOUBLE_EQ(LookupPumpedCorrection(*loaded, 20.0, 0.5, true), 1.6);
  // The loaded tables write out to the same bytes as the tables that were read from CSV.
  EXPECT_EQ(RuleFileImage(*loaded), RuleFileImage(*t));
}

// Rows given already parsed have no source lines, so the message names only the row and column.
TEST(RuleTableCsv, StoreRuleTableNamesRowAndColumn) {
  auto t = test::EmptyRuleTables();
  Status s = StoreRuleTable({{0, 0, 0, 0}, {20, 0, 1, 2}, {19, 0, 1, 2}}, RuleTableKind::Surface, *t);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "row 2, column 0: 首列值 19 未递增");
}

TEST(CsvCells, SplitsQuotedCellsAndParsesNumbers) {
  auto rows = SplitCsv("a, \"b,c\" ,\"d\"\"e\"\r\n\n1,2\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"a", "b,c", "d\"e"}));
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(ParseCsvNumber(" -2.5 "), -2.5);
  EXPECT_EQ(ParseCsvNumber("+3"), 3.0);
  EXPECT_FALSE(ParseCsvNumber("1e40").has_value());
  EXPECT_FALSE(ParseCsvNumber("nan").has_value());
  EXPECT_FALSE(ParseCsvNumber("1.5x").has_value());
  EXPECT_FALSE(ParseCsvNumber("").has_value());
}

// lastRow 1000 is beyond what the writer accepts, so the write fails and the earlier file keeps
// every byte. A path in a folder that does not exist also fails.
TEST(RuleFileWriter, RefusesCountsBeyondTheCapacityAndKeepsTheOldFile) {
  test::TempDir dir;
  auto t = test::LinearConversionRules();
  ASSERT_TRUE(WriteRuleFile(dir.file("x.CALC"), *t).ok());
  const auto before = test::ReadBytes(dir.file("x.CALC"));
  t->angle.lastRow = 1000;
  EXPECT_FALSE(WriteRuleFile(dir.file("x.CALC"), *t).ok());
  EXPECT_EQ(test::ReadBytes(dir.file("x.CALC")), before);
  EXPECT_FALSE(WriteRuleFile(dir.file("no/such/folder/x.CALC"), *test::LinearConversionRules()).ok());
}

}  // namespace
}  // namespace korvane
