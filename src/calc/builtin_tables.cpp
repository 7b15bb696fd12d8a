/*
 * Holds two correction tables compiled into the program and reads them through
 * detail::SteppedLookup, which is given a row count, the key, a column and an accessor into the
 * table. The Guizhou angle table is written out in full. The pumped surface table is built at
 * compile time from runs of equal values. In both tables column 0 holds the row key.
 */
#include "calc/builtin_tables.h"

#include <array>

#include "calc/stepped_lookup.h"

namespace korvane {
namespace {

// Row 0 is the header (angle numbers 0 .. 12 of the thirteen-step angle list).
constexpr int kGuizhouRows = 8;
// One key column plus the thirteen angle steps.
constexpr int kGuizhouColumns = 14;
constexpr double kGuizhouAngle[kGuizhouRows][kGuizhouColumns] = {
    {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {20, -6.0, -5.5, -5.0, -4.0, -3.0, -2.0, 0.0, 1.5, 2.5, 3.0, 3.5, 3.8, 4.0},
    {25, -5.5, -5.0, -4.5, -3.8, -2.8, -1.8, 0.0, 1.3, 2.3, 2.8, 3.3, 3.5, 3.8},
    {30, -5.0, -4.5, -4.0, -3.5, -2.5, -1.6, 0.0, 1.1, 2.0, 2.5, 3.0, 3.3, 3.5},
    {35, -4.5, -4.0, -3.8, -3.3, -2.3, -1.4, 0.0, 1.0, 1.8, 2.3, 2.8, 3.0, 3.3},
    {40, -4.0, -3.8, -3.5, -3.0, -2.0, -1.2, 0.0, 0.9, 1.5, 2.0, 2.5, 2.8, 3.0},
    {45, -3.8, -3.5, -3.3, -2.8, -1.8, -1.1, 0.0, 0.8, 1.3, 1.8, 2.3, 2.5, 2.8},
    {50, -3.5, -3.3, -3.0, -2.5, -1.5, -1.0, 0.0, 0.7, 1.0, 1.5, 2.0, 2.3, 2.5},
};

// The pumped surface table is published as runs of equal values over Rm ranges.
struct Run {
  int from;
  int to;
  double value;
};
// Together the runs cover every Rm from 20 to 50 once each; an Rm outside all of them would give
// 0.0 from RunValue.
constexpr Run kTopRuns[] = {{20, 20, 1.3}, {21, 23, 1.4}, {24, 26, 1.5}, {27, 29, 1.6},
                            {30, 31, 1.7}, {32, 34, 1.8}, {35, 37, 1.9}, {38, 40, 2.0},
                            {41, 43, 2.1}, {44, 46, 2.2}, {47, 49, 2.3}, {50, 50, 2.4}};
constexpr Run kBottomRuns[] = {{20, 22, -1.8}, {23, 25, -1.9}, {26, 28, -2.0}, {29, 31, -2.1},
                               {32, 34, -2.2}, {35, 36, -2.3}, {37, 38, -2.4}, {39, 41, -2.5},
                               {42, 44, -2.6}, {45, 47, -2.7}, {48, 50, -2.8}};

// Row i stands for Rm 20 + i, so row 30 is Rm 50.
constexpr int kPumpedSurfaceRows = 31;  // Rm 20 .. 50; row i has key 20 + i
using PumpedSurfaceTable = std::array<std::array<double, 4>, kPumpedSurfaceRows>;

template <std::size_t N>
constexpr double RunValue(const Run (&runs)[N], int rm) {
  for (const Run& run : runs) {
    if (rm >= run.from && rm <= run.to) return run.value;
  }
  return 0.0;
}

constexpr PumpedSurfaceTable MakePumpedSurfaceTable() {
  PumpedSurfaceTable t{};
  for (int i = 0; i < kPumpedSurfaceRows; ++i) {
    const int rm = 20 + i;
    // Columns are key, side, top and bottom; the side is always 0.0. For Rm 33 the row is {33,
    // 0.0, 1.8, -2.2}.
    t[i] = {static_cast<double>(rm), 0.0, RunValue(kTopRuns, rm), RunValue(kBottomRuns, rm)};
  }
  return t;
}

constexpr PumpedSurfaceTable kPumpedSurface = MakePumpedSurfaceTable();

}  // namespace

double LookupGuizhouAngleCorrection(double rm, int angle) {
  // Column 0 is the key, so angle indices 0..12 map to columns 1..13; any other angle gives 0.0.
  const int k = angle + 1;
  if (k < 1 || k >= kGuizhouColumns) return 0.0;
  return detail::SteppedLookup(kGuizhouRows - 1, rm, k,
                               [](int row, int column) { return kGuizhouAngle[row][column]; });
}

double LookupPumpedSurfaceCorrection(const RuleTables& tables, double r, int surface) {
  const int k = surface + 1;
  // Surfaces 0, 1 and 2 map to the side, top and bottom columns; any other surface gives 0.0.
  if (k < 1 || k > 3) return 0.0;
  // A lastRow of 40 gives 39, which is capped to 30; a lastRow of 1 or less gives no correction.
  int n = tables.surface.lastRow - 1;
  if (n > kPumpedSurfaceRows - 1) n = kPumpedSurfaceRows - 1;
  if (n < 1) return 0.0;
  return detail::SteppedLookup(n, r, k, [](int row, int column) {
    return kPumpedSurface[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  });
}

}  // namespace korvane
