/*
 * Turns a member record into the grid's rows. BuildGridRows makes one row per area and asks
 * AreaCellText for the text of every column, in the layout's order. When highlighting is on, it
 * shades the reading cells from MarkDiscardedReadings; every other cell keeps the Plain shade.
 * Everything comes from the record and the display options, so building again gives the same rows.
 */
#include "ui/grid/grid_rows.h"

#include <cstdio>

#include "calc/evaluate_member.h"
#include "records/member_helpers.h"
#include "ui/common/strength_texts.h"
#include "ui/grid/reading_highlight.h"

namespace korvane {
namespace {

CellShade ShadeOf(ReadingMark mark) {
  switch (mark) {
    case ReadingMark::Low: return CellShade::Low;
    case ReadingMark::High: return CellShade::High;
    // Kept readings get White rather than Plain, so every highlighted reading cell carries an
    // explicit shade.
    default: return CellShade::White;
  }
}

}  // namespace

std::string AreaRowHeader(int row) {
  char buf[32];
  // Width 2 pads single digits with a space: row 3 gives " 3区". The buffer is far larger than any
  // int needs.
  std::snprintf(buf, sizeof buf, "%2d区", row);
  return buf;
}

std::string AreaCellText(const MemberRecord& m, int i, const GridColumnInfo& column,
                         const GridDisplayOptions& o) {
  const int standard = m.standard;
  const int depthDecimals = DepthDecimals(standard);
  // An area whose stored depth is negative but not the "not measured" mark, in a member
  // whose carbonation data do not meet the rules, has no strengths to show.
  const bool noStrengths =
      (o.carbonationClass < 3 && m.areaCarbonation[i] < 0 && m.areaCarbonation[i] != -1) ||
      !MemberEvaluated(m);  // no rules to evaluate it by
  const int strengthDecimals = (standard == 3 || standard == 4) ? 2 : 1;
  switch (column.kind) {
    case GridColumnKind::Reading: return std::to_string(m.readings[i][column.index]);
    // A single measurement always shows two decimals; the area mean uses the standard's count.
    case GridColumnKind::Measurement: return DepthText(m.carbonationReadings[i][column.index], 2);
    case GridColumnKind::AreaCarbonation: return DepthText(m.areaCarbonation[i], depthDecimals);
    case GridColumnKind::CalcCarbonation:
      // No area measured: no depth, rather than a 0.0 that reads as measured.
      if (m.meanCarbonation < 0.0f) return "--";
      return FixedText(m.meanCarbonation, depthDecimals);
    case GridColumnKind::MeanRebound: return FixedText(m.meanRebound[i], 1);
    case GridColumnKind::AngleCorrection: return FixedText(m.angleCorrection[i], 1);
    case GridColumnKind::SurfaceCorrection: return FixedText(m.surfaceCorrection[i], 1);
    case GridColumnKind::ConvertedStrength:
      if (noStrengths) return "--";
      return RangeText(m.convertedStrength[i], o.strengthLow, o.strengthHigh, strengthDecimals);
    case GridColumnKind::PumpedCorrection:
      if (noStrengths) return "--";
      return FixedText(m.pumpedCorrection[i], 1);
    case GridColumnKind::CorrectedStrength:
      if (noStrengths) return "--";
      return RangeText(m.areaStrength[i], o.strengthLow, o.strengthHigh, strengthDecimals);
    case GridColumnKind::CoreStrength:
      // Zero or a negative value counts as no core.
      return m.coreStrength[i] > 0.0f ? FixedText(m.coreStrength[i], 1) : std::string("--");
  }
  // Reached only for a kind the switch does not list.
  return {};
}

std::vector<GridRow> BuildGridRows(const MemberRecord& m, const GridDisplayOptions& o) {
  const auto& columns = GridColumns(o.showCarbonation);
  const int n = AreaCount(m);
  std::vector<GridRow> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    GridRow& row = rows[static_cast<std::size_t>(i)];
    row.header = AreaRowHeader(i + 1);
    row.cells.resize(columns.size());
    // With highlighting off the marks stay all Kept and are never read.
    std::array<ReadingMark, kReadingsPerArea> marks{};
    if (o.highlightDiscarded) marks = MarkDiscardedReadings(m.readings[i]);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      GridCell& cell = row.cells[c];
      cell.text = AreaCellText(m, i, columns[c], o);
      if (columns[c].kind == GridColumnKind::Reading && o.highlightDiscarded) {
        cell.shade = ShadeOf(marks[static_cast<std::size_t>(columns[c].index)]);
      }
    }
  }
  return rows;
}

}  // namespace korvane
