#pragma once
// What the readings grid shows for a member: one row per test area with its header and the
// text and shade of every cell, computed from the record alone.

#include <string>
#include <vector>

#include "records/member_record.h"
#include "ui/grid/grid_columns.h"

namespace korvane {

enum class CellShade : uint8_t { Plain, White, Low, High };

struct GridCell {
  std::string text;  // UTF-8
  CellShade shade = CellShade::Plain;
};

struct GridRow {
  std::string header;          // "%2d区"
  std::vector<GridCell> cells; // grid columns 1.. in the order of GridColumns()
};

struct GridDisplayOptions {
  bool showCarbonation = false;
  bool highlightDiscarded = true;
  double strengthLow = 10.0;   // the range of the member's standard
  double strengthHigh = 60.0;
  int carbonationClass = 0;    // of the member's test areas
};

// Header of area row r (1-based): "%2d区".
std::string AreaRowHeader(int row);

// The text of one result cell of area i (every column but the readings).
std::string AreaCellText(const MemberRecord& m, int area, const GridColumnInfo& column,
                         const GridDisplayOptions& options);

std::vector<GridRow> BuildGridRows(const MemberRecord& m, const GridDisplayOptions& options);

}  // namespace korvane
