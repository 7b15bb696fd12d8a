#include "calc/national_table.h"

#include <cmath>

#include "calc/standard_tables.h"

namespace korvane {
namespace {

struct NationalTableRef {
  const double (*rows)[tables::kNationalFields];
  int rowCount;
  double firstR;
};

NationalTableRef TableFor(bool pumped) {
  if (pumped) return {tables::kAppendixB, tables::kAppendixBRows, 18.6};
  return {tables::kAppendixA, tables::kAppendixARows, 20.0};
}

// A cell as whole tenths of MPa, or where it lies outside the range.
struct Cell {
  NationalCell kind;
  long tenths;
};

Cell CellAt(const NationalTableRef& t, int row, int k) {
  if (row >= t.rowCount) return {NationalCell::AboveRange, 0};
  std::span<const double> strengths(t.rows[row] + 1, tables::kNationalColumns);
  NationalCell kind = ClassifyNationalCell(strengths, k);
  return {kind, kind == NationalCell::Value ? std::lround(strengths[k] * 10.0) : 0L};
}

// The tenth nearest to half of a sum of tenths, ties to the even tenth.
long HalfToEvenTenth(long sumTenths) {
  if (sumTenths % 2 == 0) return sumTenths / 2;
  long down = (sumTenths - 1) / 2;
  return down % 2 == 0 ? down : down + 1;
}

}  // namespace

NationalCell ClassifyNationalCell(std::span<const double> strengths, int k) {
  if (k < 0 || k >= static_cast<int>(strengths.size())) return NationalCell::BelowRange;
  if (strengths[k] != 0.0) return NationalCell::Value;
  for (int j = 0; j < k; ++j) {
    if (strengths[j] != 0.0) return NationalCell::BelowRange;  // a value precedes it
  }
  for (std::size_t j = k + 1; j < strengths.size(); ++j) {
    if (strengths[j] != 0.0) return NationalCell::AboveRange;  // before the first value
  }
  return NationalCell::BelowRange;
}

double LookupNationalTable(bool pumped, double r, double d, double strengthHigh) {
  const double above = strengthHigh + 1.1;
  if (!(d >= 0.0) || !std::isfinite(r)) return 0.0;
  const NationalTableRef t = TableFor(pumped);
  if (r < t.firstR - 0.00001) return 0.0;

  int k = static_cast<int>(std::trunc(d / 0.5));
  if (k > tables::kNationalColumns - 1) k = tables::kNationalColumns - 1;
  const double rowPos = std::trunc((r - t.firstR) / 0.2 + 0.00001);
  if (rowPos >= t.rowCount) return above;
  const int i = static_cast<int>(rowPos);

  const Cell lower = CellAt(t, i, k);
  if (std::fabs(t.firstR + 0.2 * i - r) < 0.00001) {
    if (lower.kind == NationalCell::AboveRange) return above;
    if (lower.kind == NationalCell::BelowRange) return 0.0;
    return static_cast<double>(lower.tenths) / 10.0;
  }
  const Cell upper = CellAt(t, i + 1, k);
  if (lower.kind == NationalCell::AboveRange || upper.kind == NationalCell::AboveRange) {
    return above;
  }
  if (lower.kind == NationalCell::BelowRange || upper.kind == NationalCell::BelowRange) return 0.0;
  // Both cells have one decimal: decide the hundredths digit 5 in whole tenths.
  return static_cast<double>(HalfToEvenTenth(lower.tenths + upper.tenths)) / 10.0;
}

}  // namespace korvane
