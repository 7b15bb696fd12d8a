#pragma once
// Coefficients of the estimation interval of a batch (GB/T 50344-2004) for the batch
// settings: k1 for the upper and k2 for the lower limit.

namespace korvane {

// Batch panel settings: basis 0 JGJ/T 23-2011, 1 GB/T 50344-2004, 2 GB/T 50784-2013;
// confidence 0 "0.9", 1 "0.85", 2 "0.8"; quantile 0 "0.5", 1 "0.05".
struct BatchSettings {
  int basis = 0;
  int confidence = 0;
  int quantile = 0;
};

struct IntervalPair {
  double k1 = 0.0;
  double k2 = 0.0;
};

// Table columns (1..6) the settings use: for basis 0 always (3, 4).
struct IntervalColumns {
  int k1Column;
  int k2Column;
};
IntervalColumns IntervalColumnsFor(const BatchSettings& settings);

// k1, k2 for a batch of n test areas: rows n = 5 .. 500; below 5 the row for 5, above 500
// the row for 500, between two rows linear interpolation.
IntervalPair IntervalCoefficients(int n, const BatchSettings& settings);

}  // namespace korvane
