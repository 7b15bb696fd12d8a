#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "calc/calc_test_support.h"
#include "calc/national_table.h"

namespace korvane {
namespace {

using test::DecimalTenths;
using test::ReadStandardCsv;

constexpr double kHigh = 60.0;
constexpr double kAbove = 61.1;

struct CheckRow {
  bool pumped;
  double r;
  std::vector<double> expected;  // kAbove for a blank above 60, 0.0 for a blank below 10
};

TEST(NationalTable, CheckRowsOfTheStandard) {
  const std::vector<CheckRow> rows = {
      {false, 30.0, {23.3, 22.6, 21.9, 21.0, 20.0, 19.3, 18.6, 17.9, 17.4, 16.8, 16.4, 15.4, 14.7}},
      {false, 50.0,
       {kAbove, kAbove, 59.9, 56.7, 53.4, 51.4, 49.5, 48.2, 46.9, 44.3, 42.3, 40.4, 39.1}},
      {true, 30.0, {25.3, 24.8, 24.3, 23.8, 23.4, 22.9, 22.5, 22.0, 21.6, 21.2, 20.7, 20.3, 19.9}},
      {true, 52.8,
       {kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove, kAbove,
        kAbove, 59.7}},
  };
  for (const CheckRow& row : rows) {
    for (int k = 0; k < 13; ++k) {
      EXPECT_DOUBLE_EQ(LookupNationalTable(row.pumped, row.r, 0.5 * k, kHigh), row.expected[k])
          << (row.pumped ? "pumped" : "not pumped") << " R " << row.r << " d " << 0.5 * k;
    }
  }
}

// What a cell of the data files stands for: its value, or a blank above or below range by
// its place in the row (blanks before the first value are above 60, after the last below 10).
double ExpectedCell(const std::vector<std::string>& row, int k) {
  long tenths = DecimalTenths(row[k + 1]);
  if (tenths != 0) return tenths / 10.0;
  for (int j = 0; j < k; ++j) {
    if (DecimalTenths(row[j + 1]) != 0) return 0.0;
  }
  for (int j = k + 1; j < 13; ++j) {
    if (DecimalTenths(row[j + 1]) != 0) return kAbove;
  }
  return 0.0;
}

class NationalTableFile : public ::testing::TestWithParam<bool> {
 protected:
  std::vector<std::vector<std::string>> Rows() const {
    auto rows = ReadStandardCsv(GetParam() ? "jgj23_2011_appendix_b.csv"
                                           : "jgj23_2011_appendix_a.csv");
    rows.erase(rows.begin());  // header
    return rows;
  }
};

TEST_P(NationalTableFile, EveryRowAtItsGridPoints) {
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), GetParam() ? 172u : 201u);
  for (const auto& row : rows) {
    const double r = DecimalTenths(row[0]) / 10.0;
    for (int k = 0; k < 13; ++k) {
      EXPECT_DOUBLE_EQ(LookupNationalTable(GetParam(), r, 0.5 * k, kHigh), ExpectedCell(row, k))
          << "R " << row[0] << " d " << 0.5 * k;
    }
  }
}

TEST_P(NationalTableFile, EveryPairOfRowsBetweenItsGridPoints) {
  const auto rows = Rows();
  for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
    const double r = (DecimalTenths(rows[i][0]) + 1) / 10.0;  // halfway, 0.1 above row i
    for (int k = 0; k < 13; ++k) {
      const double a = ExpectedCell(rows[i], k);
      const double b = ExpectedCell(rows[i + 1], k);
      double expected;
      if (a == kAbove || b == kAbove) {
        expected = kAbove;
      } else if (a == 0.0 || b == 0.0) {
        expected = 0.0;
      } else {
        // The mean in hundredths; a hundredths digit 5 goes to the even tenth.
        long t = 5 * (DecimalTenths(rows[i][k + 1]) + DecimalTenths(rows[i + 1][k + 1]));
        if (t % 10 == 5) t += ((t - 5) % 20 == 0) ? -5 : 5;
        expected = (t / 10) / 10.0;
      }
      // Any depth inside the column's half millimetre reads the same column.
      for (double dd : {0.0, 0.25, 0.49}) {
        EXPECT_DOUBLE_EQ(LookupNationalTable(GetParam(), r, 0.5 * k + dd, kHigh), expected)
            << "R " << r << " d " << 0.5 * k + dd;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothTables, NationalTableFile, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Pumped" : "NotPumped"; });

struct OutsideCase {
  bool pumped;
  double r;
  double d;
  double expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << (c.pumped ? "pumped " : "") << "R " << c.r << " d " << c.d; }

class NationalTableOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(NationalTableOutside, BlanksAndOutsideTheRows) {
  const OutsideCase& c = GetParam();
  EXPECT_DOUBLE_EQ(LookupNationalTable(c.pumped, c.r, c.d, kHigh), c.expected)
      << c.r << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NationalTableOutside,
    ::testing::Values(OutsideCase{false, 30.0, 0.0, 23.3},
                      OutsideCase{false, 30.1, 0.0, 23.4},   // (23.3 + 23.6) / 2 = 23.45
                      OutsideCase{false, 19.9, 0.0, 0.0},    // below the first row
                      OutsideCase{false, 19.99999, 0.0, 10.3},  // on the first row
                      OutsideCase{false, 60.0, 0.0, kAbove},  // blank above 60
                      OutsideCase{false, 60.0, 6.0, 56.4},
                      OutsideCase{false, 60.1, 6.0, kAbove},  // above the last row
                      OutsideCase{false, 75.0, 3.0, kAbove},
                      OutsideCase{false, 20.0, 1.0, 0.0},     // blank below 10
                      OutsideCase{false, 20.1, 1.0, 0.0},     // neighbour below range
                      OutsideCase{false, 49.9, 0.0, kAbove},  // neighbour above range
                      OutsideCase{false, 30.0, -1.0, 0.0},    // not measured
                      OutsideCase{false, 30.0, 9.0, 14.7},    // deeper: last column
                      OutsideCase{true, 18.5, 0.0, 0.0}, OutsideCase{true, 18.6, 0.0, 10.0},
                      OutsideCase{true, 52.8, 6.0, 59.7}, OutsideCase{true, 52.9, 6.0, kAbove},
                      OutsideCase{true, 52.8, 5.5, kAbove}));

TEST(NationalTable, AboveRangeFollowsTheCurrentRange) {
  EXPECT_DOUBLE_EQ(LookupNationalTable(false, 60.0, 0.0, 80.0), 81.1);
}

TEST(NationalTable, ClassifiesBlanksByTheirPlaceInTheRow) {
  std::vector<double> row = {0.0, 0.0, 59.9, 56.7, 0.0};
  EXPECT_EQ(ClassifyNationalCell(row, 0), NationalCell::AboveRange);
  EXPECT_EQ(ClassifyNationalCell(row, 1), NationalCell::AboveRange);
  EXPECT_EQ(ClassifyNationalCell(row, 2), NationalCell::Value);
  EXPECT_EQ(ClassifyNationalCell(row, 4), NationalCell::BelowRange);
  EXPECT_EQ(ClassifyNationalCell(row, 5), NationalCell::BelowRange);
}

}  // namespace
}  // namespace korvane
