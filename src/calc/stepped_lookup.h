#pragma once
// The lookup scheme shared by the correction tables: data rows 1..n keyed by column 0 in
// equal steps; a key on a row reads that row, a key between two rows interpolates linearly,
// and keys outside the rows take the nearest end row (no extrapolation).

#include <cmath>

#include "calc/round_half_even.h"

namespace korvane::detail {

// Value of column k for key x when key(1) <= x <= key(n). `factor` is 10 for the correction
// tables and 100 for the conversion table, whose rows may be 0.2 apart. cell(row, column)
// returns the table's number as a double.
template <class Cell>
double ValueOnOrBetweenRows(int n, double x, int k, int factor, const Cell& cell) {
  const double key1 = cell(1, 0);
  if (n < 2) return cell(1, k);
  const double step = RoundHalfEven(cell(2, 0) - key1, 1);
  const long b = static_cast<long>(std::trunc((step + 0.00001) * factor));
  // A table whose keys do not increase has no usable step: its first row stands for it.
  if (!(step > 0.0) || b <= 0) return cell(1, k);
  const long a = static_cast<long>(std::trunc((x - key1 + 0.00001) * factor));
  long j = static_cast<long>(std::trunc((x - key1) / step + 0.00001)) + 1;
  if (j < 1) j = 1;
  if (j > n) j = n;
  const int row = static_cast<int>(j);
  if (a % b == 0 || row == n) return cell(row, k);
  const double vj = cell(row, k);
  const double vNext = cell(row + 1, k);
  return vj - (vj - vNext) / step * (x - cell(row, 0));
}

// The whole shared scheme: 0 without data rows, end rows outside, rounded to one decimal.
template <class Cell>
double SteppedLookup(int n, double x, int k, const Cell& cell) {
  if (n < 1) return 0.0;
  double v;
  if (cell(1, 0) > x) {
    v = cell(1, k);
  } else if (cell(n, 0) < x) {
    v = cell(n, k);
  } else {
    v = ValueOnOrBetweenRows(n, x, k, 10, cell);
  }
  return RoundHalfEven(v, 1);
}

}  // namespace korvane::detail
