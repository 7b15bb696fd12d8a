#pragma once
// Ending an edit of a readings-grid cell: the cell's column says which field of the member the
// typed text is entered into.

#include <optional>

#include "document/typed_entry.h"
#include "ui/grid/grid_columns.h"

namespace korvane {

class ReadingsGridModel;

// The field a column's cells enter; nothing for the columns that are not typed into.
std::optional<EntryField> EntryFieldOfColumn(GridColumnKind kind);

// The correction request of the evaluation after an edit of this column that turned the
// member `before` into `after`: after a core strength as CoreEditRequest says (the cores
// derive the correction once six of them are there), the stored correction otherwise.
int CorrectionRequestAfterEdit(const ReadingsGridModel& grid, int gridColumn,
                               const MemberRecord& before, const MemberRecord& after);

}  // namespace korvane
