#include <gtest/gtest.h>

#include <ostream>

#include "calc/builtin_tables.h"
#include "calc/calc_test_support.h"
#include "calc/table_lookups.h"

namespace korvane {
namespace {

using test::EmptyRuleTables;
using test::FillTable;

struct LookupCase {
  double key;
  int column;  // angle or surface index
  double expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << "key " << c.key << " column " << c.column << " -> " << c.expected;
}

// T2 keyed 20, 25, 30 in steps of 5 with two angle columns.
std::unique_ptr<RuleTables> AngleTables() {
  auto t = EmptyRuleTables();
  FillTable(t->angle, {{0, 0, 0}, {20, -6.0f, 2.5f}, {25, -5.5f, 2.3f}, {30, -5.0f, 2.0f}});
  return t;
}

class AngleLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AngleLookupTest, OnRowsBetweenRowsAndBeyondTheEnds) {
  auto t = AngleTables();
  const LookupCase& c = GetParam();
  EXPECT_DOUBLE_EQ(LookupAngleCorrection(*t, c.key, c.column), c.expected)
      << "Rm " << c.key << " angle " << c.column;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AngleLookupTest,
    ::testing::Values(LookupCase{20.0, 0, -6.0}, LookupCase{25.0, 0, -5.5},
                      LookupCase{30.0, 1, 2.0},
                      // -6.0 - (-6.0 + 5.5) / 5 * 2.5 = -5.75, a tie rounded to -5.8
                      LookupCase{22.5, 0, -5.8},
                      // 2.5 - (2.5 - 2.3) / 5 * 1.0 = 2.46
                      LookupCase{21.0, 1, 2.5},
                      LookupCase{19.0, 0, -6.0},   // below the table: first row
                      LookupCase{35.0, 1, 2.0},    // above the table: last row
                      LookupCase{25.0, 2, 0.0},    // a column the table does not have
                      LookupCase{25.0, -1, 0.0}));

TEST(TableLookups, EmptyTablesGiveZero) {
  auto t = EmptyRuleTables();
  EXPECT_EQ(LookupAngleCorrection(*t, 30.0, 0), 0.0);
  EXPECT_EQ(LookupSurfaceCorrection(*t, 30.0, 1), 0.0);
  EXPECT_EQ(LookupPumpedCorrection(*t, 30.0, 1.0, true), 0.0);
  EXPECT_EQ(LookupConversion(*t, 30.0, 1.0, 60.0), 0.0);
  // A header row alone (last row index 0) has no data rows.
  FillTable(t->surface, {{0, 0, 0, 0}});
  EXPECT_EQ(LookupSurfaceCorrection(*t, 30.0, 1), 0.0);
}

TEST(TableLookups, SurfaceUsesColumnSurfacePlusOne) {
  auto t = EmptyRuleTables();
  FillTable(t->surface, {{0, 0, 0, 0}, {20, 0, 2.5f, -3.0f}, {21, 0, 2.4f, -2.9f}});
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.0, 0), 0.0);
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.0, 1), 2.5);
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 21.0, 2), -2.9);
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.5, 1), 2.4);   // 2.45, tie to even
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.5, 2), -3.0);  // -2.95, tie to even
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.3, 2), -3.0);  // -2.97
  EXPECT_DOUBLE_EQ(LookupSurfaceCorrection(*t, 20.5, 3), 0.0);
}

// T4: carbonation columns 0.0, 0.5, 1.0; strengths 10, 20, 30.
std::unique_ptr<RuleTables> PumpedTables() {
  auto t = EmptyRuleTables();
  FillTable(t->pumped, {{0, 0.0f, 0.5f, 1.0f},
                        {10, 1.0f, 0.8f, 0.6f},
                        {20, 2.0f, 1.6f, 1.2f},
                        {30, 3.0f, 2.4f, 1.8f}});
  return t;
}

struct PumpedCase {
  double strength;
  double d;
  bool pumped;
  double expected;
};

void PrintTo(const PumpedCase& c, std::ostream* os) {
  *os << "f " << c.strength << " d " << c.d << (c.pumped ? " pumped" : "") << " -> " << c.expected;
}

class PumpedLookupTest : public ::testing::TestWithParam<PumpedCase> {};

TEST_P(PumpedLookupTest, Cases) {
  auto t = PumpedTables();
  const PumpedCase& c = GetParam();
  EXPECT_DOUBLE_EQ(LookupPumpedCorrection(*t, c.strength, c.d, c.pumped), c.expected)
      << c.strength << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PumpedLookupTest,
    ::testing::Values(PumpedCase{20.0, 0.0, true, 2.0}, PumpedCase{20.0, 0.5, true, 1.6},
                      PumpedCase{20.0, 1.0, true, 1.2},
                      PumpedCase{20.0, 0.75, true, 1.6},  // between columns: the lower one
                      PumpedCase{15.0, 0.0, true, 1.5},   // between rows
                      PumpedCase{25.0, 1.0, true, 1.5},
                      PumpedCase{5.0, 0.5, true, 0.8},    // below the rows: first row
                      PumpedCase{40.0, 0.5, true, 2.4},   // above the rows: last row
                      PumpedCase{20.0, 1.5, true, 0.0},   // deeper than the last column
                      PumpedCase{20.0, -1.0, true, 0.0},  // not measured: no correction
                      PumpedCase{20.0, 0.5, false, 0.0}));

TEST(TableLookups, PumpedDepthBelowTheFirstColumnGivesZero) {
  auto t = EmptyRuleTables();
  FillTable(t->pumped, {{0, 1.0f, 1.5f}, {10, 1.0f, 0.8f}, {20, 2.0f, 1.6f}});
  EXPECT_EQ(LookupPumpedCorrection(*t, 10.0, 0.5, true), 0.0);
  EXPECT_DOUBLE_EQ(LookupPumpedCorrection(*t, 10.0, 1.0, true), 1.0);
}

// T1: R rows 20.0 .. 21.0 in steps of 0.2, carbonation columns 0.0, 0.5, 1.0.
std::unique_ptr<RuleTables> ConversionTables() {
  auto t = EmptyRuleTables();
  FillTable(t->conversion, {{0, 0.0f, 0.5f, 1.0f},
                            {20.0f, 10.3f, 10.1f, 0.0f},
                            {20.2f, 10.5f, 10.3f, 10.0f},
                            {20.4f, 10.7f, 10.5f, 10.2f},
                            {20.6f, 11.0f, 10.8f, 10.4f},
                            {20.8f, 59.8f, 58.0f, 57.0f},
                            {21.0f, 61.1f, 60.2f, 59.0f}});
  return t;
}

struct ConversionCase {
  double r;
  double d;
  double expected;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << "R " << c.r << " d " << c.d << " -> " << c.expected;
}

class ConversionLookupTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionLookupTest, Cases) {
  auto t = ConversionTables();
  const ConversionCase& c = GetParam();
  EXPECT_DOUBLE_EQ(LookupConversion(*t, c.r, c.d, 60.0), c.expected) << c.r << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConversionLookupTest,
    ::testing::Values(ConversionCase{20.0, 0.0, 10.3}, ConversionCase{20.4, 0.5, 10.5},
                      ConversionCase{20.6, 1.0, 10.4},
                      ConversionCase{20.3, 0.0, 10.6},   // mean of 10.5 and 10.7
                      ConversionCase{20.1, 1.0, 5.0},    // halfway to a blank
                      ConversionCase{20.5, 0.0, 10.8},   // 10.85, tie to even
                      ConversionCase{20.2, 0.75, 10.3},  // between columns: the lower one
                      ConversionCase{20.2, 3.0, 10.0},   // beyond the last column: the last
                      ConversionCase{19.9, 0.0, 9.3},    // below the table: first row - 1.0
                      ConversionCase{19.9, 1.0, -1.0},
                      ConversionCase{21.2, 0.0, 61.1},   // above the table
                      ConversionCase{25.0, 1.0, 61.1},
                      ConversionCase{21.0, 0.5, 60.3},   // above strengthHigh: + 0.1
                      ConversionCase{21.0, 0.0, 61.2},   // a 61.1 cell reads above range
                      ConversionCase{20.9, 1.0, 58.0},   // 58.0 interpolated, in range
                      ConversionCase{20.0, -1.0, 0.0},   // not measured
                      ConversionCase{20.0, -0.25, 0.0}));

TEST(TableLookups, ConversionAboveTheTableUsesTheCurrentRange) {
  auto t = ConversionTables();
  EXPECT_DOUBLE_EQ(LookupConversion(*t, 30.0, 0.0, 70.0), 71.1);
}

TEST(TableLookups, BrokenTablesDoNotCrash) {
  auto t = EmptyRuleTables();
  // Keys that do not increase and a header without steps.
  FillTable(t->conversion, {{0, 0, 0}, {0, 5, 5}, {0, 6, 6}});
  FillTable(t->angle, {{0, 0}, {30, 1}, {30, 2}});
  FillTable(t->pumped, {{0, 0}, {10, 1}});
  EXPECT_DOUBLE_EQ(LookupConversion(*t, 0.0, 0.0, 60.0), 5.0);
  EXPECT_DOUBLE_EQ(LookupAngleCorrection(*t, 30.0, 0), 1.0);
  EXPECT_DOUBLE_EQ(LookupPumpedCorrection(*t, 10.0, 0.0, true), 1.0);
  EXPECT_DOUBLE_EQ(LookupPumpedCorrection(*t, 12.0, 0.0, true), 1.0);
  // Counts larger than the capacities never read past the cells.
  t->angle.lastRow = 5000;
  t->angle.columns = 200;
  EXPECT_DOUBLE_EQ(LookupAngleCorrection(*t, 40.0, 12), 0.0);
}

class GuizhouAngleTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(GuizhouAngleTest, BuiltInTable) {
  const LookupCase& c = GetParam();
  EXPECT_DOUBLE_EQ(LookupGuizhouAngleCorrection(c.key, c.column), c.expected)
      << "Rm " << c.key << " angle " << c.column;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuizhouAngleTest,
    ::testing::Values(LookupCase{20.0, 0, -6.0}, LookupCase{30.0, 0, -5.0},
                      LookupCase{50.0, 12, 2.5}, LookupCase{35.0, 6, 0.0},
                      LookupCase{35.0, 5, -1.4},
                      // The nine-entry index 4 (horizontal) reads column 5, the up-30 column.
                      LookupCase{30.0, 4, -2.5},
                      // -5.0 - (-5.0 + 4.5) / 5 * 2.5 = -4.75, a tie rounded to -4.8
                      LookupCase{32.5, 0, -4.8}, LookupCase{42.0, 11, 2.7},
                      LookupCase{15.0, 1, -5.5}, LookupCase{60.0, 8, 1.0},
                      LookupCase{30.0, 13, 0.0}, LookupCase{30.0, -1, 0.0}));

struct PumpedSurfaceCase {
  int t3LastRow;
  double key;
  int surface;
  double expected;
};

void PrintTo(const PumpedSurfaceCase& c, std::ostream* os) {
  *os << "T3 rows " << c.t3LastRow << " key " << c.key << " surface " << c.surface << " -> " << c.expected;
}

class PumpedSurfaceTest : public ::testing::TestWithParam<PumpedSurfaceCase> {};

TEST_P(PumpedSurfaceTest, BuiltInTableLimitedByTheRuleFile) {
  const PumpedSurfaceCase& c = GetParam();
  auto t = EmptyRuleTables();
  t->surface.columns = 4;
  t->surface.lastRow = c.t3LastRow;
  EXPECT_DOUBLE_EQ(LookupPumpedSurfaceCorrection(*t, c.key, c.surface), c.expected)
      << "T3 rows " << c.t3LastRow << " Rm " << c.key << " surface " << c.surface;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PumpedSurfaceTest,
    ::testing::Values(PumpedSurfaceCase{31, 30.0, 1, 1.7}, PumpedSurfaceCase{31, 30.0, 2, -2.1},
                      PumpedSurfaceCase{31, 30.0, 0, 0.0}, PumpedSurfaceCase{31, 50.0, 1, 2.4},
                      PumpedSurfaceCase{31, 50.0, 2, -2.8},
                      // The row for 20 is never read: Rm 20 and below take the row for 21.
                      PumpedSurfaceCase{31, 20.0, 1, 1.4}, PumpedSurfaceCase{31, 18.0, 2, -1.8},
                      PumpedSurfaceCase{31, 31.5, 1, 1.8},  // 1.75, tie to even
                      PumpedSurfaceCase{31, 36.5, 2, -2.4},  // -2.35, tie to even
                      PumpedSurfaceCase{31, 55.0, 1, 2.4},
                      PumpedSurfaceCase{40, 50.0, 1, 2.4},  // at most 30 rows
                      PumpedSurfaceCase{11, 40.0, 1, 1.7},  // rows up to Rm 30 only
                      PumpedSurfaceCase{1, 30.0, 1, 0.0},   // no rows
                      PumpedSurfaceCase{31, 30.0, 3, 0.0}));

}  // namespace
}  // namespace korvane
