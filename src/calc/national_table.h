#pragma once
// The national conversion tables (non-pumped and pumped concrete) used in table mode.

#include <span>

namespace korvane {

// What a cell of a national table row stands for. The standard leaves a cell blank where the
// strength is above 60.0 MPa (at the low-carbonation end of a row) or below 10.0 MPa (at the
// high end); the data write every blank as 0.0, so the place in the row tells them apart.
enum class NationalCell { Value, AboveRange, BelowRange };

// Kind of cell k of a row of strengths (one per carbonation column, blanks 0.0).
NationalCell ClassifyNationalCell(std::span<const double> strengths, int k);

// Strength for rebound r and carbonation depth d (mm, 0 .. 6, larger depths use the last
// column) from the pumped or the non-pumped table. On a row the cell itself; between two rows
// the mean of both, a hundredths digit 5 rounded to the even tenth. Above range (a blank above
// 60, or a row above the table) gives strengthHigh + 1.1; below range (a blank below 10, a row
// below the table, or a negative d) gives 0.0. Between two rows an above-range neighbour
// decides first, then a below-range one.
double LookupNationalTable(bool pumped, double r, double d, double strengthHigh);

}  // namespace korvane
