#pragma once
// What the readings grid's editors accept while typing: only texts their field can hold, so no
// typed value is changed silently when the edit ends (letters stored as 0, 150 stored as 99).

#include <QString>

#include "ui/grid/grid_columns.h"

namespace korvane {

// The pattern a cell of this kind accepts while typing (empty text included: it clears the
// cell); an empty pattern for columns that are not edited.
QString CellInputPattern(GridColumnKind kind);

// What a cell of this kind holds, in the words the refusal of a keystroke uses.
QString CellInputRange(GridColumnKind kind);

}  // namespace korvane
