/*
 * Turns the text left in one readings-grid cell into values of a member record copy, and rewrites
 * the grid cells that follow from it. ApplyCellEdit finds the column kind and hands off to one
 * rule per kind. The carbonation rules keep the three measurements of an area and its depth in
 * step. They store depths as thousandths divided by kQuarterMm, with -1 marking a value that is
 * not measured.
 */
#include "ui/grid_cell_edit.h"

#include <QString>

#include "calc/evaluate_member.h"
#include "document/random_source.h"
#include "ui/grid_edit_rules.h"
#include "ui/readings_grid_model.h"
#include "ui/strength_texts.h"

namespace korvane {
namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

struct Columns {
  bool shown;
  int measurement[3];
  // Grid column numbers of the three measurement cells and the area mean in the current layout.
  int average;  // 碳化平均, -1 when hidden
};

Columns FindColumns(bool shown) {
  return {shown,
          {FindGridColumn(shown, GridColumnKind::Measurement, 0),
           FindGridColumn(shown, GridColumnKind::Measurement, 1),
           FindGridColumn(shown, GridColumnKind::Measurement, 2)},
          FindGridColumn(shown, GridColumnKind::AreaCarbonation)};
}

void EditMeasurement(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                     int which, const Columns& cols) {
  // An empty or unreadable entry clears this one measurement to -1 and shows "--". Otherwise the
  // value is stored in quarter units and reshown with two decimals. The area depth is then
  // recomputed from all three measurements.
  auto v = MeasurementThousandths(grid.CellText(area, gridColumn).toStdString());
  if (!v) {
    copy.carbonationReadings[area][which] = -1;
    grid.SetCellText(area, gridColumn, QStringLiteral("--"));
  } else {
    copy.carbonationReadings[area][which] = static_cast<int8_t>(*v / kQuarterMm);
    grid.SetCellText(area, gridColumn, Text(FixedText(*v / 1000.0, 2)));
  }
  std::span<const int8_t, 3> three(copy.carbonationReadings[area], 3);
  // With no measurement left the area is not measured.
  copy.areaCarbonation[area] = AreaDepthFromMeasurements(three, -1);
  grid.SetCellText(area, cols.average, Text(DepthText(copy.areaCarbonation[area], 1)));
}

// Gives the three measurements and the area depth one value, so the record never holds
// measurements that disagree with a typed depth.
void SetAllDepths(MemberRecord& copy, int area, int8_t q) {
  for (int k = 0; k < 3; ++k) copy.carbonationReadings[area][k] = q;
  copy.areaCarbonation[area] = q;
}

void EditAverage(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                 const Columns& cols, RandomSource& random) {
  const int standard = copy.standard;
  long v = EnteredDepthThousandths(grid.CellText(area, gridColumn).toStdString(), standard);
  // The typed mean is reshown with the decimals of the member's standard before any comparison.
  grid.SetCellText(area, gridColumn, Text(FixedText(v / 1000.0, DepthDecimals(standard))));
  const int q = static_cast<int>(v / kQuarterMm);
  // The comparison is made in quarter units, so a retyped value that gives the stored depth
  // changes neither the record nor the other cells.
  if (q == copy.areaCarbonation[area]) return;
  SetAllDepths(copy, area, static_cast<int8_t>(q));
  if (q >= 0) {
    // Three plausible measurements around the typed mean: v - m, v, v + m quarters.
    const int limit = GeneratedSpreadLimit(q);
    // m lies in 0 to limit. For example, with limit 2 and Next() returning 7, m is 7 % 3 = 1, so
    // the outer cells lie one quarter step below and above the mean. The record still holds q
    // three times; the spread reaches it only when GridToMember reads the measurement cells back.
    const int m = limit > 0 ? random.Next() % (limit + 1) : 0;
    const long spread = static_cast<long>(m) * kQuarterMm;
    grid.SetCellText(area, cols.measurement[0], Text(FixedText((v - spread) / 1000.0, 2)));
    grid.SetCellText(area, cols.measurement[1], Text(FixedText(v / 1000.0, 2)));
    grid.SetCellText(area, cols.measurement[2], Text(FixedText((v + spread) / 1000.0, 2)));
  } else {
    // A negative depth marks the area as not measured in the mean cell and in all three
    // measurement cells.
    for (int column : {cols.average, cols.measurement[0], cols.measurement[1], cols.measurement[2]}) {
      grid.SetCellText(area, column, QStringLiteral("--"));
    }
  }
}

void EditCalcDepth(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                   const Columns& cols) {
  long v = EnteredDepthThousandths(grid.CellText(area, gridColumn).toStdString(), copy.standard);
  const int q = static_cast<int>(v / kQuarterMm);
  // An unchanged depth leaves even the typed cell as it was entered.
  if (q == copy.areaCarbonation[area]) return;
  SetAllDepths(copy, area, static_cast<int8_t>(q));
  QString text = q >= 0 ? Text(FixedText(v / 1000.0, 2)) : QStringLiteral("--");
  grid.SetCellText(area, gridColumn, text);
  // The other carbonation cells are rewritten only when the layout shows them.
  if (cols.shown) {
    for (int column : {cols.average, cols.measurement[0], cols.measurement[1], cols.measurement[2]}) {
      grid.SetCellText(area, column, text);
    }
  }
}

}  // namespace

int CorrectionRequestAfterEdit(const ReadingsGridModel& grid, int gridColumn) {
  // Only a core strength edit asks for the correction to be derived again.
  return grid.ColumnInfo(gridColumn).kind == GridColumnKind::CoreStrength ? kDeriveCorrection
                                                                          : kUseStoredCorrection;
}

void ApplyCellEdit(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                   RandomSource& random) {
  // Areas outside the grid's rows, or at kMaxAreas or beyond, change nothing.
  if (area < 0 || area >= grid.areaRows() || area >= kMaxAreas) return;
  const GridColumnInfo& info = grid.ColumnInfo(gridColumn);
  const Columns cols = FindColumns(grid.showCarbonation());
  switch (info.kind) {
    case GridColumnKind::Measurement:
      EditMeasurement(grid, copy, area, gridColumn, info.index, cols);
      break;
    case GridColumnKind::AreaCarbonation:
      EditAverage(grid, copy, area, gridColumn, cols, random);
      break;
    case GridColumnKind::CalcCarbonation:
      EditCalcDepth(grid, copy, area, gridColumn, cols);
      break;
    case GridColumnKind::CoreStrength:
      // The core strength is parsed into the record, but its cell is not reshown here.
      copy.coreStrength[area] = CoreStrengthFromText(grid.CellText(area, gridColumn).toStdString());
      break;
    case GridColumnKind::Reading: {
      // The reading cell is reshown as the parsed number, so the grid matches the byte stored.
      uint8_t reading = ReadingFromText(grid.CellText(area, gridColumn).toStdString());
      copy.readings[area][info.index] = reading;
      grid.SetCellText(area, gridColumn, QString::number(reading));
      break;
    }
    default: break;
  }
}

}  // namespace korvane
