/*
 * Lookups for the chi-square check: critical values by degrees of freedom, and a norm coefficient
 * stepped by mean strength. LiaoningDeviation compares ν·s²/s0² with the critical value to choose
 * between the norm deviation s0 and the measured s.
 */
#include "calc/liaoning.h"

#include <cstddef>
#include <iterator>

namespace korvane {
namespace {

// Index nu - 1 holds the value for nu degrees of freedom, from 1 to 30.
constexpr double kChiSquare[30] = {3.84,  5.99,  7.81,  9.49,  11.07, 12.59, 14.07, 15.51,
                                   16.92, 18.31, 19.68, 21.03, 22.36, 23.68, 25.00, 26.30,
                                   27.59, 28.87, 30.14, 31.41, 32.67, 33.92, 35.17, 36.42,
                                   37.65, 38.89, 40.11, 41.34, 42.56, 43.77};

struct Anchor {
  int nu;
  double value;
};
// The first anchor repeats the table's value for 30, so interpolation continues from the table
// without a jump.
constexpr Anchor kAnchors[] = {{30, 43.77}, {35, 49.78}, {40, 55.76},  {45, 61.63},
                               {50, 67.50}, {60, 79.08}, {70, 90.53},  {80, 101.88},
                               {90, 113.14}, {100, 118.5}};

struct NormStep {
  double below;
  double coefficient;
};
constexpr NormStep kNorm[] = {{15, 0.24}, {20, 0.21}, {25, 0.18}, {30, 0.16}, {35, 0.14},
                              {40, 0.13}, {50, 0.12}, {55, 0.11}, {60, 0.10}};

}  // namespace

double ChiSquareCritical(int nu) {
  if (nu < 1) return kChiSquare[0];
  if (nu <= 30) return kChiSquare[nu - 1];
  for (std::size_t k = 1; k < std::size(kAnchors); ++k) {
    if (nu <= kAnchors[k].nu) {
      const Anchor& lo = kAnchors[k - 1];
      const Anchor& hi = kAnchors[k];
      // Example: nu 33 gives 43.77 + (49.78 - 43.77) / 5 × 3 = 47.376.
      return lo.value + (hi.value - lo.value) / (hi.nu - lo.nu) * (nu - lo.nu);
    }
  }
  return kAnchors[std::size(kAnchors) - 1].value;
}

double LiaoningNormCoefficient(double mean) {
  for (const NormStep& step : kNorm) {
    // Steps are checked in ascending order and the first bound above the mean wins. A mean of 22
    // passes 15 and 20 and gets 0.18.
    if (mean < step.below) return step.coefficient;
  }
  return kNorm[std::size(kNorm) - 1].coefficient;
}

double LiaoningDeviation(int nu, double mean, double s) {
  const double s0 = mean * LiaoningNormCoefficient(mean);
  const double chi = nu * (s * s) / (s0 * s0);  // ν × s² / s0², in that order
  // The norm s0 replaces s only while the statistic stays strictly below the critical value. A
  // statistic equal to it or above keeps s.
  return chi < ChiSquareCritical(nu) ? s0 : s;
}

}  // namespace korvane
