/*
 * Pools the test areas of the ticked members, corrects them with one batch-wide core correction,
 * and derives the batch statistics, the estimate or the interval limits, the reason for a
 * rejection and the texts for the minimum and the maximum. PoolAreas serves both
 * BatchAreaStrengths and BatchStatistics, so a chart and the statistics see the same corrected
 * values. BatchEstimate and BatchRejectionReason work on the result of BatchStatistics. Once any
 * area lies outside the curve's range, the mean, the deviation and the estimate are not computed.
 */
#include "calc/batch_evaluation.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "calc/evaluate_member.h"
#include "calc/round_half_even.h"
#include "calc/strength_correction.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// With this tolerance a conversion of 9.99999 still counts as in range.
constexpr double kRangeTolerance = 0.00001;

// Every call passes two doubles; formats with one conversion ignore the second, 0.0.
std::string Format(const char* format, double a, double b) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// The ticked members' areas pooled: conversion strengths corrected by the batch's own core
// correction, with the counts of areas outside the curve's range.
struct PooledAreas {
  // values and areas run in parallel, one entry for each pooled area.
  std::vector<double> values;
  std::vector<BatchAreaStrength> areas;
  BatchStatisticsResult counts;
};

// Indices outside members are skipped, and an index ticked twice is pooled twice.
PooledAreas PoolAreas(std::span<const MemberRecord> members, std::span<const int> ticked) {
  PooledAreas pooled;
  std::vector<double>& values = pooled.values;
  BatchStatisticsResult& r = pooled.counts;
  std::vector<float> cores;
  int mode = -1;
  for (int index : ticked) {
    if (index < 0 || static_cast<std::size_t>(index) >= members.size()) continue;
    const MemberRecord& m = members[static_cast<std::size_t>(index)];
    // A member without its rules has no strengths to pool; its rule file is what to report.
    if (!MemberEvaluated(m)) continue;
    // The first evaluated ticked member sets the mode for the whole batch; any value other than
    // kCorrectionFactor counts as an amount.
    if (mode < 0) mode = m.correctionMode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount;
    const int n = AreaCount(m);
    for (int i = 0; i < n; ++i) {
      const double converted = m.convertedStrength[i];
      // Written as a negation so that a NaN conversion counts as below the range.
      const bool below = !(converted >= kBatchRangeLow - kRangeTolerance);
      const bool above = converted > kBatchRangeHigh + kRangeTolerance;
      if (below) ++r.belowRange;
      if (above) ++r.aboveRange;
      values.push_back(converted);
      pooled.areas.push_back({converted, below, above});
      // A core beside a stand-in value says nothing about the curve: it takes no part.
      cores.push_back(below || above ? 0.0f : m.coreStrength[i]);
    }
  }
  // With no evaluated member the counts stay zero and no correction is derived.
  if (values.empty()) return pooled;
  r.areaCount = static_cast<int>(values.size());
  r.correctionMode = mode;
  const CoreSums sums = SumCores(cores, values, mode);
  r.coreCount = sums.count;
  r.correction = DeriveCorrection(sums, mode);
  // The range flags were set before the correction, so a correction never changes belowRange or
  // aboveRange. For example a factor of 1.05 makes 30.0 into 31.5, and an amount of 2.0 makes it
  // 32.0.
  for (std::size_t k = 0; k < values.size(); ++k) {
    double& v = values[k];
    v = mode == kCorrectionFactor ? v * r.correction : v + r.correction;
    pooled.areas[k].value = v;
  }
  return pooled;
}

}  // namespace

std::vector<BatchAreaStrength> BatchAreaStrengths(std::span<const MemberRecord> members,
                                                  std::span<const int> ticked) {
  return PoolAreas(members, ticked).areas;
}

std::optional<BatchStatisticsResult> BatchStatistics(std::span<const MemberRecord> members,
                                                     std::span<const int> ticked) {
  PooledAreas pooled = PoolAreas(members, ticked);
  if (pooled.values.empty()) return std::nullopt;
  const std::vector<double>& values = pooled.values;
  BatchStatisticsResult r = pooled.counts;

  double sum = 0.0;
  double minimum = std::numeric_limits<double>::infinity();
  double maximum = 0.0;
  for (double v : values) {
    sum += v;
    if (v < minimum) minimum = v;
    if (v > maximum) maximum = v;
  }
  // lowest keeps the unrounded value for BatchMinimumText: 9.96 is shown as minimum 10.0, yet it
  // is still below the range.
  r.minimum = RoundHalfEven(minimum, 1);
  r.lowest = minimum;
  r.maximum = maximum;
  if (r.OutOfRange()) {
    // Stand-in values are no strengths: nothing is summed from them.
    r.mean = -1.0;
    r.stdDev = -1.0;
    r.estimated = 0.0;
    return r;
  }
  const double mean = sum / r.areaCount;
  // With one area stdDev keeps its default of -1.
  if (r.areaCount > 1) {
    double squares = 0.0;
    for (double v : values) squares += (v - mean) * (v - mean);
    // Sample deviation, dividing by N-1: 30, 32 and 34 give a mean of 32, squares summing to 8,
    // and sqrt(8/2) = 2.00.
    r.stdDev = RoundHalfEven(std::sqrt(squares / (r.areaCount - 1)), 2);
  }
  r.mean = RoundHalfEven(mean, 1);
  // A single area has no deviation: its estimate is the value itself.
  r.estimated = r.areaCount > 1 ? RoundHalfEven(r.mean - 1.645 * r.stdDev, 1) : r.minimum;
  return r;
}

BatchEstimateResult BatchEstimate(const BatchStatisticsResult& stats,
                                  const BatchSettings& settings) {
  BatchEstimateResult out;
  // Basis 0 fills only estimated and the interval bases fill only upper and lower, so the other
  // fields stay NotComputed.
  if (stats.OutOfRange()) {
    // The same rule under every basis: no estimate from stand-in values.
    if (settings.basis == 0) {
      out.estimated = BatchValue::OutOfRange();
    } else {
      out.upper = out.lower = BatchValue::OutOfRange();
    }
    return out;
  }
  const double m = stats.mean;
  const double s = stats.stdDev;
  if (settings.basis == 0) {
    // A mean above 60 is never rejected. A mean of 30.0 with a deviation of 5.60 is rejected, and
    // one of 5.50 is not.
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
  // Quantile 1 puts both limits below the mean; with m 32.0, s 2.00, k1 1.2 and k2 2.0 the upper
  // limit is 29.6 and the lower 28.0.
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

// Recomputes the estimate to decide, so the reason always agrees with BatchEstimate.
std::string BatchRejectionReason(const BatchStatisticsResult& stats, const BatchSettings& settings) {
  if (stats.OutOfRange()) return "不能按批推定：" + std::string(kBatchOutOfRangeReason);
  BatchEstimateResult result = BatchEstimate(stats, settings);
  const double m = stats.mean;
  const double s = stats.stdDev;
  if (settings.basis == 0) {
    if (result.estimated.state != BatchValue::State::Rejected) return {};
    // A rejection under basis 0 needs a mean of at most 60, so every mean of 25 or more reaching
    // here takes the second text.
    if (m < 25.0) {
      return Format("不能按批推定：平均值 %.1f MPa 小于 25.0 MPa，标准差 %.2f MPa 大于 4.50 MPa", m, s);
    }
    return Format("不能按批推定：平均值 %.1f MPa 在 25.0～60.0 MPa 之间，标准差 %.2f MPa 大于 5.50 MPa",
                  m, s);
  }
  if (result.upper.computed() && result.lower.computed()) return {};
  // Under the interval bases a rejection is either the single area or an upper limit below the
  // lower one.
  if (s < 0.0) return "不能按批推定：只有一个测区，没有标准差";
  return "不能按批推定：推定区间的上限值小于下限值";
}

std::string BatchMinimumText(const BatchStatisticsResult& stats) {
  // Below the range as the grid judges an area: a value that rounds up to 10.0 is still below.
  if (stats.belowRange > 0 || stats.lowest < kBatchRangeLow) return Format("<%.1f", kBatchRangeLow, 0.0);
  // An area above the range shows ">60.0" as the minimum only when even the rounded minimum
  // exceeds 60.
  if (stats.aboveRange > 0 && stats.minimum > kBatchRangeHigh) return Format(">%.1f", kBatchRangeHigh, 0.0);
  return Format("%.1f", stats.minimum, 0.0);
}

std::string BatchMaximumText(const BatchStatisticsResult& stats) {
  if (stats.aboveRange > 0) return Format(">%.1f", kBatchRangeHigh, 0.0);
  if (stats.belowRange > 0 && stats.maximum < kBatchRangeLow) return Format("<%.1f", kBatchRangeLow, 0.0);
  return Format("%.1f", stats.maximum, 0.0);
}

std::string_view BasisText(int basisIndex) {
  static constexpr std::string_view kNames[] = {"JGJ/T 23-2011", "GB/T 50344-2004",
                                                "GB/T 50784-2013"};
  // Any index outside 0..2 gives an empty view.
  return basisIndex >= 0 && basisIndex < 3 ? kNames[basisIndex] : std::string_view();
}

}  // namespace korvane
