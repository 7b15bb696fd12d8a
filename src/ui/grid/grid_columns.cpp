/*
 * Builds the two fixed layouts of the readings grid, with and without the carbonation measurement
 * columns, and answers lookups against them. Each layout is built once, on first use, and returned
 * by reference, so the vectors live for the whole program. FindGridColumn turns a vector position
 * into the grid's 1-based numbering, which leaves column 0 for the area headers.
 */
#include "ui/grid/grid_columns.h"

namespace korvane {
namespace {

constexpr std::string_view kReadingHeaders[16] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                                  "09", "10", "11", "12", "13", "14", "15", "16"};
constexpr int kReadingWidth = 28;

std::vector<GridColumnInfo> Build(bool showCarbonation) {
  std::vector<GridColumnInfo> columns;
  // The sixteen reading columns come first, so reading j is always vector entry j and grid column
  // j + 1 in both layouts.
  for (int j = 0; j < 16; ++j) {
    columns.push_back({GridColumnKind::Reading, j, kReadingHeaders[j], kReadingWidth});
  }
  // The four shown-only columns sit between the readings and 碳化计算. That puts 碳化计算 at vector entry
  // 20 when they are shown and entry 16 when hidden, giving 28 or 24 entries.
  if (showCarbonation) {
    columns.push_back({GridColumnKind::Measurement, 0, "碳化\n1", 38});
    columns.push_back({GridColumnKind::Measurement, 1, "碳化\n2", 38});
    columns.push_back({GridColumnKind::Measurement, 2, "碳化\n3", 38});
    columns.push_back({GridColumnKind::AreaCarbonation, 0, "碳化\n平均", 38});
  }
  columns.push_back({GridColumnKind::CalcCarbonation, 0, "碳化\n计算", 38});
  columns.push_back({GridColumnKind::MeanRebound, 0, "平均\n回弹", 41});
  columns.push_back({GridColumnKind::AngleCorrection, 0, "角度\n修正", 40});
  columns.push_back({GridColumnKind::SurfaceCorrection, 0, "面\n修正", 40});
  columns.push_back({GridColumnKind::ConvertedStrength, 0, "换算\n强度", 45});
  columns.push_back({GridColumnKind::PumpedCorrection, 0, "泵送\n修正", 40});
  columns.push_back({GridColumnKind::CorrectedStrength, 0, "修正后\n强度", 50});
  columns.push_back({GridColumnKind::CoreStrength, 0, "芯样\n强度", 40});
  return columns;
}

}  // namespace

const std::vector<GridColumnInfo>& GridColumns(bool showCarbonation) {
  static const std::vector<GridColumnInfo> shown = Build(true);
  static const std::vector<GridColumnInfo> hidden = Build(false);
  return showCarbonation ? shown : hidden;
}

int FindGridColumn(bool showCarbonation, GridColumnKind kind, int index) {
  const auto& columns = GridColumns(showCarbonation);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Example: with the measurements hidden, the core strength column is vector entry 23, so grid
    // column 24. A Measurement lookup in that layout falls through to -1.
    if (columns[c].kind == kind && columns[c].index == index) return static_cast<int>(c) + 1;
  }
  return -1;
}

bool IsEditableColumn(GridColumnKind kind, bool showCarbonation, bool teachingMode) {
  switch (kind) {
    case GridColumnKind::Reading: return teachingMode;
    // Core strengths are typed whether or not the carbonation measurements are shown: a lab
    // applying a core correction must not have to find a display switch first.
    case GridColumnKind::CalcCarbonation:
    case GridColumnKind::CoreStrength: return true;
    case GridColumnKind::Measurement:
    case GridColumnKind::AreaCarbonation: return showCarbonation;
    default: return false;
  }
}

}  // namespace korvane
