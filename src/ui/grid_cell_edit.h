#pragma once
// The rules that end an edit of a readings-grid cell: the typed text becomes record values
// in `copy` and the cells that depend on it are rewritten, before GridToMember reads the
// grid back.

#include "records/member_record.h"

namespace korvane {

class RandomSource;
class ReadingsGridModel;

// Applies the rule of the cell's column to `copy` (a copy of the member shown) and the grid.
void ApplyCellEdit(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                   RandomSource& random);
// The correction request of the evaluation after an edit of this column: derive the
// correction from the cores after a core strength, use the stored one otherwise.
int CorrectionRequestAfterEdit(const ReadingsGridModel& grid, int gridColumn);

}  // namespace korvane
