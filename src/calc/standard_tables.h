#pragma once
// Numbers of the published standards compiled into the program. The build generates their
// definitions from the CSV files in data/standards, so the numbers are never typed twice.

namespace korvane::tables {

// National conversion tables: R, then the strengths for carbonation 0.0, 0.5, ... 6.0 mm.
// A cell the standard leaves blank is 0.0 (its place in the row tells above from below range).
inline constexpr int kNationalColumns = 13;
inline constexpr int kNationalFields = 1 + kNationalColumns;
inline constexpr int kAppendixARows = 201;  // non-pumped concrete, R = 20.0 .. 60.0 step 0.2
inline constexpr int kAppendixBRows = 172;  // pumped concrete, R = 18.6 .. 52.8 step 0.2
extern const double kAppendixA[kAppendixARows][kNationalFields];
extern const double kAppendixB[kAppendixBRows][kNationalFields];

// Estimation-interval coefficients: n, then k for the 0.5 quantile at one-sided levels 0.05
// and 0.10, then k1, k2 for the 0.05 quantile at level 0.05, then k1, k2 at level 0.10.
inline constexpr int kIntervalRows = 65;  // n = 5 .. 50, 60 .. 200 step 10, 250, 300, 400, 500
inline constexpr int kIntervalFields = 7;
extern const double kIntervalCoefficients[kIntervalRows][kIntervalFields];

}  // namespace korvane::tables
