#pragma once
// The columns of the readings grid: 25 grid columns with the carbonation measurements hidden,
// 29 with them shown. Grid column 0 is the fixed column of area headers; the table here
// describes grid columns 1 onward.

#include <string_view>
#include <vector>

namespace korvane {

enum class GridColumnKind {
  Reading,            // rebound reading `index` 0..15
  Measurement,        // carbonation measurement `index` 0..2 (only when shown)
  AreaCarbonation,    // 碳化平均 (only when shown)
  CalcCarbonation,    // 碳化计算: the member's mean carbonation
  MeanRebound,        // 平均回弹
  AngleCorrection,    // 角度修正
  SurfaceCorrection,  // 面修正
  ConvertedStrength,  // 换算强度
  PumpedCorrection,   // 泵送修正
  CorrectedStrength,  // 修正后强度
  CoreStrength,       // 芯样强度
};

struct GridColumnInfo {
  GridColumnKind kind;
  int index;                // reading or measurement number; 0 for the other kinds
  std::string_view header;  // UTF-8, the two lines separated by '\n'
  int width;                // pixels
};

inline constexpr int kAreaHeaderWidth = 40;   // fixed column 0
inline constexpr int kHeaderRowHeight = 40;   // fixed row 0
inline constexpr int kAreaRowHeight = 25;     // after a refresh

// Grid columns 1.. in order (24 or 28 entries).
const std::vector<GridColumnInfo>& GridColumns(bool showCarbonation);

// Number of grid columns including the fixed column: 29 or 25.
inline int GridColumnCount(bool showCarbonation) { return showCarbonation ? 29 : 25; }

// Grid column (1-based, as the grid counts) of a kind, or -1 when the layout has none.
int FindGridColumn(bool showCarbonation, GridColumnKind kind, int index = 0);

// Whether a cell of this kind opens an editor. Readings only in teaching mode; with the
// measurements hidden only 碳化计算 is open besides them.
bool IsEditableColumn(GridColumnKind kind, bool showCarbonation, bool teachingMode);

}  // namespace korvane
