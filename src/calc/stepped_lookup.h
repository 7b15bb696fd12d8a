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
// Clamps x to [lo, hi] in floating point, NaN to lo, so that the integer taken from it is
// always defined and always a row or column of the table.
inline int ClampedIndex(double x, int lo, int hi) {
  if (!(x >= lo)) return lo;
  if (x > hi) return hi;
  return static_cast<int>(x);
}

template <class Cell>
double ValueOnOrBetweenRows(int n, double x, int k, int factor, const Cell& cell) {
  const double key1 = cell(1, 0);
  if (n < 2) return cell(1, k);
  const double step = RoundHalfEven(cell(2, 0) - key1, 1);
  const double b = std::trunc((step + 0.00001) * factor);
  // A table whose keys do not increase has no usable step: its first row stands for it.
  if (!(step > 0.0) || !(b >= 1.0) || !std::isfinite(b)) return cell(1, k);
  const double a = std::trunc((x - key1 + 0.00001) * factor);
  const int row = ClampedIndex(std::trunc((x - key1) / step + 0.00001) + 1, 1, n);
  // Whole numbers held in doubles: fmod is exact where the integer remainder was.
  const bool onRow = std::isfinite(a) && std::fmod(a, b) == 0.0;
  if (onRow || row == n) return cell(row, k);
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
