#pragma once
// The rules that end an edit of a readings-grid cell: the typed text becomes record values
// in `copy` and the cells that depend on it are rewritten, before GridToMember reads the
// grid back.

#include "records/member_record.h"

namespace korvane {

class RandomSource;
class ReadingsGridModel;

// Applies the rule of the cell's column to `copy` (a copy of the member shown) and the grid.
// Returns the correction request for the evaluation that follows: 1 after a core strength
// (derive the correction from the cores), -1 otherwise.
int ApplyCellEdit(ReadingsGridModel& grid, MemberRecord& copy, int area, int gridColumn,
                  RandomSource& random);

}  // namespace korvane
