/*
 * Copies the readings grid back into a member record copy. It sets the short name from the name
 * and the area count from the rows, then reads each row's reading, measurement and core strength
 * cells. Cells of other kinds are skipped, so what the edit rules stored for them stays.
 */
#include "ui/grid_to_member.h"

#include <algorithm>

#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "ui/grid_edit_rules.h"
#include "ui/readings_grid_model.h"
#include "ui/strength_texts.h"

namespace korvane {
namespace {

std::string Bytes(const QString& text) { return text.toStdString(); }

}  // namespace

void GridToMember(const ReadingsGridModel& grid, MemberRecord& copy) {
  // A copy of the name goes into the short name as well (whole characters, 8 bytes).
  SetFieldGbk(copy.shortName, TruncateGbk(FieldText(copy.name), kShortNameBytes));

  // Rows from kMaxAreas on are not read. An empty grid reads no row but still records one area.
  const int rows = std::min(grid.areaRows(), kMaxAreas);
  copy.areaCount = static_cast<uint8_t>(std::max(rows, 1));

  const auto& columns = GridColumns(grid.showCarbonation());
  for (int i = 0; i < rows; ++i) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const GridColumnInfo& info = columns[c];
      const int gridColumn = static_cast<int>(c) + 1;
      switch (info.kind) {
        case GridColumnKind::Reading:
          copy.readings[i][info.index] = ReadingFromText(Bytes(grid.CellText(i, gridColumn)));
          break;
        case GridColumnKind::Measurement:
          copy.carbonationReadings[i][info.index] =
              MeasurementFromCell(Bytes(grid.CellText(i, gridColumn)));
          break;
        case GridColumnKind::CoreStrength: {
          std::string text = Bytes(grid.CellText(i, gridColumn));
          // For example, a stored 23.46 is shown as "23.5". Parsing that text would store 23.5, so
          // an unchanged cell is not parsed at all.
          std::string shown =
              copy.coreStrength[i] > 0.0f ? FixedText(copy.coreStrength[i], 1) : std::string("--");
          if (text != shown) copy.coreStrength[i] = CoreStrengthFromText(text);
          break;
        }
        default: break;
      }
    }
  }
}

}  // namespace korvane
