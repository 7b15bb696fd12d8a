/*
 * Maps the batch settings to two columns of the interval coefficient table, then reads k1 and k2
 * for a number of test areas, interpolating linearly in n between table rows.
 */
#include "calc/interval_coefficients.h"

#include "calc/standard_tables.h"

namespace korvane {
namespace {

using tables::kIntervalCoefficients;
using tables::kIntervalRows;

// Coefficient of one column for n, interpolated between the table's rows.
double Coefficient(int n, int column) {
  // An n at or below the first row's n takes that row. Otherwise the loop stops at the first row
  // whose n is not below n.
  if (n <= kIntervalCoefficients[0][0]) return kIntervalCoefficients[0][column];
  for (int i = 1; i < kIntervalRows; ++i) {
    const double rowN = kIntervalCoefficients[i][0];
    if (rowN < n) continue;
    const double k = kIntervalCoefficients[i][column];
    if (rowN == n) return k;
    const double kPrev = kIntervalCoefficients[i - 1][column];
    const double spacing = rowN - kIntervalCoefficients[i - 1][0];
    // The value is extrapolated back from the upper row. Example: rows n 10 and 15 with k 2.0 and
    // 1.8 give, for n 12, 1.8 + (-0.2 / 5) × (-3) = 1.92.
    return k + (k - kPrev) / spacing * (n - rowN);
  }
  // An n beyond the last row's n uses the last row.
  return kIntervalCoefficients[kIntervalRows - 1][column];
}

}  // namespace

IntervalColumns IntervalColumnsFor(const BatchSettings& s) {
  if (s.basis == 0) return {3, 4};
  // Rows: quantile 0.5, 0.05; columns: confidence 0.9, 0.85, 0.8.
  static constexpr IntervalColumns kPairs[2][3] = {{{1, 1}, {1, 2}, {2, 2}},
                                                   {{3, 4}, {3, 6}, {5, 6}}};
  // Any quantile other than 1, and any confidence outside 0..2, falls back to index 0.
  const int q = s.quantile == 1 ? 1 : 0;
  const int c = s.confidence >= 0 && s.confidence <= 2 ? s.confidence : 0;
  return kPairs[q][c];
}

IntervalPair IntervalCoefficients(int n, const BatchSettings& settings) {
  const IntervalColumns columns = IntervalColumnsFor(settings);
  return {Coefficient(n, columns.k1Column), Coefficient(n, columns.k2Column)};
}

}  // namespace korvane
