#include "calc/table_lookups.h"

#include <cmath>

#include "calc/round_half_even.h"
#include "calc/stepped_lookup.h"

namespace korvane {
namespace {

template <class Table>
auto CellReader(const Table& table) {
  return [&table](int row, int column) -> double { return table.cell(row, column); };
}

// A value column must lie inside both the file's columns and the capacity.
template <class Table>
bool HasValueColumn(const Table& table, int k) {
  return k >= 1 && k < table.columns && k < Table::kColumnCapacity;
}

// Rows the lookups may read: the file's data rows, within the capacity.
template <class Table>
int DataRows(const Table& table) {
  return table.lastRow < Table::kRowCapacity ? table.lastRow : Table::kRowCapacity - 1;
}

}  // namespace

double LookupAngleCorrection(const RuleTables& tables, double rm, int angle) {
  const AngleTable& t = tables.angle;
  const int k = angle + 1;
  if (!HasValueColumn(t, k)) return 0.0;
  return detail::SteppedLookup(DataRows(t), rm, k, CellReader(t));
}

double LookupSurfaceCorrection(const RuleTables& tables, double r, int surface) {
  const SurfaceTable& t = tables.surface;
  const int k = surface + 1;
  if (!HasValueColumn(t, k)) return 0.0;
  return detail::SteppedLookup(DataRows(t), r, k, CellReader(t));
}

double LookupPumpedCorrection(const RuleTables& tables, double strength, double d, bool pumped) {
  const PumpedTable& t = tables.pumped;
  if (!pumped || DataRows(t) < 1 || t.columns < 2) return 0.0;
  const int lastColumn = t.columns < PumpedTable::kColumnCapacity ? t.columns - 1
                                                                   : PumpedTable::kColumnCapacity - 1;
  const double first = t.cell(0, 1);
  // Beyond the last carbonation column, and below the first (an unmeasured member's -1
  // included), there is no correction.
  if (!(d <= t.cell(0, lastColumn)) || !(d >= first)) return 0.0;
  const int k = detail::ClampedIndex(std::trunc((d - first) / 0.5 + 0.00001) + 1, 1, lastColumn);
  return detail::SteppedLookup(DataRows(t), strength, k, CellReader(t));
}

double LookupConversion(const RuleTables& tables, double r, double d, double strengthHigh) {
  const ConversionTable& t = tables.conversion;
  const int n = DataRows(t);
  if (n < 1 || d < 0.0 || t.columns < 2) return 0.0;
  const int lastColumn = t.columns < ConversionTable::kColumnCapacity
                             ? t.columns - 1
                             : ConversionTable::kColumnCapacity - 1;

  // Column of the carbonation depth; depths beyond the last column use the last column.
  int k = lastColumn;
  if (d <= t.cell(0, lastColumn) - 0.00001) {
    const double stepD = RoundHalfEven(t.cell(0, 2) - t.cell(0, 1), 1);
    k = stepD > 0.0
            ? detail::ClampedIndex(std::trunc((d - t.cell(0, 1)) / stepD + 0.00001) + 1, 1, lastColumn)
            : 1;
  }

  const auto cell = CellReader(t);
  double v;
  if (r < t.cell(1, 0) - 0.00001) {
    v = t.cell(1, k) - 1.0;  // just below the table: reported below range
  } else if (r > t.cell(n, 0) + 0.00001) {
    v = strengthHigh + 1.0;
  } else {
    v = detail::ValueOnOrBetweenRows(n, r, k, 100, cell);
  }
  if (v > strengthHigh + 0.00001) v += 0.1;
  return RoundHalfEven(v, 1);
}

}  // namespace korvane
