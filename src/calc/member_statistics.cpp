/*
 * Reduces a member's final area strengths to minimum, maximum, mean, deviation and estimate. The
 * extremes are found first. When the range check fails, only the rounded minimum is given as the
 * estimate. Otherwise the mean, the deviation rounded to two decimals and the minimum go to
 * EstimateStrength, whose rules depend on the standard and on the area count.
 */
#include "calc/member_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "calc/liaoning.h"
#include "calc/round_half_even.h"

namespace korvane {
namespace {

bool IsLongAgeLiaoning(int standard) { return standard == 3 || standard == 4; }

// trunc(x * 10) kept within the 16-bit field.
int Tenths16(double x) {
  // Example: 45.67 gives 456 and -3.25 gives -32. A NaN fails the first test and gives INT16_MIN.
  const double t = std::trunc(x * 10.0);
  if (!(t > INT16_MIN)) return INT16_MIN;
  if (t > INT16_MAX) return INT16_MAX;
  return static_cast<int>(t);
}

}  // namespace

MemberEstimate EstimateStrength(int standard, int n, double mean, double s, double minStrength) {
  if (IsLongAgeLiaoning(standard)) {
    const double meanStrength = RoundHalfEven(mean, 2);
    // With fewer than three areas, the estimate is the minimum at two decimals.
    if (n < 3) return {meanStrength, RoundHalfEven(minStrength, 2)};
    if (n < 30) {
      const double a = meanStrength * 0.77;
      const double b = minStrength * 1.05;
      // Example: mean 30.00 with s 2.00 gives 3.12 > 2, so the estimate is 23.10. With s 4.00 it
      // is the smaller of 23.10 and 1.05 × minimum.
      return {meanStrength, RoundHalfEven(meanStrength * 0.104 > s ? a : std::min(a, b), 2)};
    }
    // The deviation term is taken from the unrounded mean, while the mean returned is rounded.
    return {meanStrength, RoundHalfEven(mean - 1.645 * LiaoningDeviation(n - 1, mean, s), 2)};
  }
  const double meanStrength = RoundHalfEven(mean, 1);
  if (n < 10) return {meanStrength, RoundHalfEven(minStrength, 1)};
  // Uses the rounded mean. Example: 30.0 with s 2.50 gives 25.8875, which rounds to 25.9.
  return {meanStrength, RoundHalfEven(meanStrength - 1.645 * s, 1)};
}

MemberStatistics ComputeMemberStatistics(std::span<const double> finals, int standard,
                                         double strengthLow, double strengthHigh) {
  MemberStatistics st;
  const int n = static_cast<int>(finals.size());
  double sum = 0.0;
  for (double f : finals) {
    sum += f;
    if (f < st.minStrength) st.minStrength = f;
    if (f > st.maxStrength) {
      // maxStrength10 changes only on a new maximum, so it follows the largest final strength.
      st.maxStrength = f;
      st.maxStrength10 = Tenths16(f);
    }
  }
  // An empty span also takes this path, with the minimum left at its start value of 99.0.
  if (st.maxStrength > strengthHigh || st.minStrength < strengthLow || n == 0) {
    st.outOfRange = true;
    st.meanStrength = -1.0;
    st.stdDev = -1.0;
    st.estimatedStrength = RoundHalfEven(st.minStrength, 1);
    return st;
  }
  const double mean = sum / n;
  double s = -1.0;
  // A single area leaves the deviation at -1.
  if (n > 1) {
    double squares = 0.0;
    for (double f : finals) squares += (f - mean) * (f - mean);
    s = RoundHalfEven(std::sqrt(squares / (n - 1)), 2);
  }
  const MemberEstimate estimate = EstimateStrength(standard, n, mean, s, st.minStrength);
  st.meanStrength = estimate.meanStrength;
  st.estimatedStrength = estimate.estimatedStrength;
  st.stdDev = s;
  return st;
}

}  // namespace korvane
