#pragma once
// Second half of a member's evaluation, after the final strength of every area is known:
// minimum, maximum, range check, mean, standard deviation and the estimated strength.

#include <optional>
#include <span>

namespace korvane {

struct MemberStatistics {
  double minStrength = 99.0;  // starts at 99.0; stored unrounded
  double maxStrength = 0.0;   // starts at 0
  std::optional<int> maxStrength10;  // set only when a final strength above 0 occurred
  bool outOfRange = false;
  double meanStrength = -1.0;
  double stdDev = -1.0;
  double estimatedStrength = 0.0;
};

// Mean and estimated strength from the statistics of a member in range, by the rules of its
// standard (the long-age Liaoning standards 3 and 4 have their own).
struct MemberEstimate {
  double meanStrength;
  double estimatedStrength;
};
MemberEstimate EstimateStrength(int standard, int n, double mean, double stdDev,
                                double minStrength);

// Statistics of the final area strengths; out of range when the maximum exceeds
// strengthHigh or the minimum is below strengthLow.
MemberStatistics ComputeMemberStatistics(std::span<const double> finals, int standard,
                                         double strengthLow, double strengthHigh);

}  // namespace korvane
