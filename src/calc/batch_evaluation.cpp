#include "calc/batch_evaluation.h"

#include <cmath>
#include <limits>
#include <vector>

#include "calc/round_half_even.h"
#include "calc/strength_correction.h"
#include "records/member_helpers.h"

namespace korvane {

std::optional<BatchStatisticsResult> BatchStatistics(std::span<const MemberRecord> members,
                                                     std::span<const int> ticked) {
  std::vector<double> values;
  std::vector<float> cores;
  int mode = -1;
  for (int index : ticked) {
    if (index < 0 || static_cast<std::size_t>(index) >= members.size()) continue;
    const MemberRecord& m = members[static_cast<std::size_t>(index)];
    if (mode < 0) mode = m.correctionMode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount;
    const int n = AreaCount(m);
    for (int i = 0; i < n; ++i) {
      values.push_back(m.convertedStrength[i]);
      cores.push_back(m.coreStrength[i]);
    }
  }
  if (values.empty()) return std::nullopt;

  BatchStatisticsResult r;
  r.areaCount = static_cast<int>(values.size());
  r.correctionMode = mode;
  const CoreSums sums = SumCores(cores, values, mode);
  r.coreCount = sums.count;
  r.correction = DeriveCorrection(sums, mode);

  double sum = 0.0;
  double minimum = std::numeric_limits<double>::infinity();
  double maximum = 0.0;
  for (double& v : values) {
    v = mode == kCorrectionFactor ? v * r.correction : v + r.correction;
    sum += v;
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
  }
  const double mean = sum / r.areaCount;
  if (r.areaCount > 1) {
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    r.stdDev = RoundHalfEven(std::sqrt(squares / (r.areaCount - 1)), 2);
  }
  r.mean = RoundHalfEven(mean, 1);
  r.minimum = RoundHalfEven(minimum, 1);
  r.maximum = maximum;
  // A single area has no deviation: its estimate is the value itself.
  r.estimated = r.areaCount > 1 ? RoundHalfEven(r.mean - 1.645 * r.stdDev, 1) : r.minimum;
  return r;
}

BatchEstimateResult BatchEstimate(const BatchStatisticsResult& stats,
                                  const BatchSettings& settings) {
  BatchEstimateResult out;
  const double m = stats.mean;
  const double s = stats.stdDev;
  if (settings.basis == 0) {
    const bool rejected = (m < 25.0 && s > 4.5) || (m >= 25.0 && m <= 60.0 && s > 5.5);
    out.estimated = rejected ? BatchValue::Rejected() : BatchValue::Of(stats.estimated);
    return out;
  }
  // Without a standard deviation (a single area) there is no interval.
  if (s < 0.0) {
    out.upper = out.lower = BatchValue::Rejected();
    return out;
  }
  const IntervalPair k = IntervalCoefficients(stats.areaCount, settings);
  if (settings.quantile == 1) {
    const double upper = RoundHalfEven(m - k.k1 * s, 1);
    const double lower = m - k.k2 * s;
    if (upper < lower) {
      out.upper = out.lower = BatchValue::Rejected();
    } else {
      out.upper = BatchValue::Of(upper);
      out.lower = BatchValue::Of(lower);
    }
  } else {
    out.upper = BatchValue::Of(RoundHalfEven(m + k.k1 * s, 1));
    out.lower = BatchValue::Of(m - k.k2 * s);
  }
  return out;
}

std::string_view BasisText(int basisIndex) {
  static constexpr std::string_view kNames[] = {"JGJ/T 23-2011", "GB/T 50344-2004",
                                                "GB/T 50784-2013"};
  return basisIndex >= 0 && basisIndex < 3 ? kNames[basisIndex] : std::string_view();
}

}  // namespace korvane
