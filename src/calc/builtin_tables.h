#pragma once
// Correction tables compiled into the program rather than read from rule files.

#include "calc/rule_tables.h"

namespace korvane {

// Angle correction of the Guizhou pumped standard (index 21): rows Rm = 20, 25, ... 50,
// thirteen angle columns; the member's angle index selects column angle + 1.
double LookupGuizhouAngleCorrection(double rm, int angle);

// Surface correction of pumped concrete for standards 12 and 27: rows Rm = 20 ... 50 in
// steps of 1, columns side, top, bottom. The rows used are limited by the loaded rule
// file's T3 (its last row index minus one, at most 30), and the row for 20 is never read.
double LookupPumpedSurfaceCorrection(const RuleTables& tables, double r, int surface);

}  // namespace korvane
