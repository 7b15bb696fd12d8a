/*
 * Maps grid columns to the member fields typed into them, and picks the correction request for the
 * evaluation that follows an edit.
 */
#include "ui/grid/grid_cell_edit.h"

#include "calc/evaluate_member.h"
#include "calc/strength_correction.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {

std::optional<EntryField> EntryFieldOfColumn(GridColumnKind kind) {
  switch (kind) {
    case GridColumnKind::Reading: return EntryField::Reading;
    case GridColumnKind::Measurement: return EntryField::Measurement;
    case GridColumnKind::AreaCarbonation: return EntryField::AreaCarbonation;
    case GridColumnKind::CalcCarbonation: return EntryField::CalcCarbonation;
    case GridColumnKind::CoreStrength: return EntryField::CoreStrength;
    // Computed columns such as the mean rebound, corrections and strengths have no entry field, so
    // an edit of them is dropped by the caller.
    default: return std::nullopt;
  }
}

int CorrectionRequestAfterEdit(const ReadingsGridModel& grid, int gridColumn,
                               const MemberRecord& before, const MemberRecord& after) {
  // Only a core strength edit compares the record before and after; the column is looked up by its
  // 1-based grid number.
  return grid.ColumnInfo(gridColumn).kind == GridColumnKind::CoreStrength
             ? CoreEditRequest(before, after)
             : kUseStoredCorrection;
}

}  // namespace korvane
