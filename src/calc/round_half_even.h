#pragma once
// The one rounding routine for strengths, rebound means and calibration means.

namespace korvane {

// Rounds x to n decimals, ties to the even digit, after first removing floating-point
// representation noise by rounding to four decimals (0.15 counts as an exact tie).
double RoundHalfEven(double x, int n);

}  // namespace korvane
