#pragma once
// Evaluation of a batch of members (检测批): the test areas of the ticked members pooled, a
// batch-wide core correction, the statistics, and the estimated strength or the limits of the
// estimation interval.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/interval_coefficients.h"
#include "records/member_record.h"

namespace korvane {

// The conversion curves' range as the window shows it for members whose rules are loaded: an
// area converted below it holds a stand-in value ("<10.0"), not a strength.
inline constexpr double kBatchRangeLow = 10.0;
inline constexpr double kBatchRangeHigh = 60.0;

struct BatchStatisticsResult {
  int areaCount = 0;     // N
  int coreCount = 0;     // c
  int correctionMode = 0;  // of the first ticked member: 0 amount, 1 factor
  double correction = 0.0;
  double minimum = 0.0;  // rounded to one decimal
  double lowest = 0.0;   // the minimum not rounded: below the range it is shown "<10.0"
  double maximum = 0.0;  // not rounded
  double mean = 0.0;     // rounded to one decimal; -1 when out of range
  double stdDev = -1.0;  // rounded to two decimals; -1 for a single area or out of range
  double estimated = 0.0;
  // Areas whose conversion strength lies outside the curve's range: such a batch has no mean,
  // deviation or estimate, and its minimum (maximum) is shown as "<10.0" (">60.0").
  int belowRange = 0;
  int aboveRange = 0;
  bool OutOfRange() const { return belowRange > 0 || aboveRange > 0; }
};

// The members' conversion strengths (before their own corrections), in list and area order,
// corrected by the batch's own core correction (derived from the cores of areas in range).
// Nothing without a valid ticked member.
std::optional<BatchStatisticsResult> BatchStatistics(std::span<const MemberRecord> members,
                                                     std::span<const int> ticked);

// One pooled area: its conversion strength corrected by the batch's core correction, and
// whether the conversion lay outside the curve's range (the value is then a stand-in).
struct BatchAreaStrength {
  double value = 0.0;
  bool below = false;
  bool above = false;
};

// The pooled areas the statistics are computed from, in list and area order.
std::vector<BatchAreaStrength> BatchAreaStrengths(std::span<const MemberRecord> members,
                                                  std::span<const int> ticked);

// A batch result: computed, rejected ("--"), not computed by the chosen basis, or none
// because areas lie outside the curve's range.
struct BatchValue {
  enum class State { NotComputed, Rejected, OutOfRange, Value };
  State state = State::NotComputed;
  double value = 0.0;
  static BatchValue Of(double v) { return {State::Value, v}; }
  static BatchValue Rejected() { return {State::Rejected, 0.0}; }
  static BatchValue OutOfRange() { return {State::OutOfRange, 0.0}; }
  bool computed() const { return state == State::Value; }
};

struct BatchEstimateResult {
  BatchValue estimated;  // basis 0
  BatchValue upper;      // bases 1 and 2
  BatchValue lower;      // bases 1 and 2 (not rounded; shown with one decimal)
};

BatchEstimateResult BatchEstimate(const BatchStatisticsResult& stats,
                                  const BatchSettings& settings);

inline constexpr std::string_view kBatchOutOfRangeReason = "测区强度超出换算范围";

// Why the batch has no estimate under the basis (0 JGJ/T 23-2011, 1 and 2 the interval
// bases), e.g. "不能按批推定：测区强度超出换算范围"; empty when it has one.
std::string BatchRejectionReason(const BatchStatisticsResult& stats, const BatchSettings& settings);

// The batch's minimum and maximum as they are shown: "<10.0" when an area lies below the
// range (also when the batch's correction takes it there), ">60.0" when one lies above it,
// otherwise one decimal.
std::string BatchMinimumText(const BatchStatisticsResult& stats);
std::string BatchMaximumText(const BatchStatisticsResult& stats);

// The standard number of an evaluation basis (0 JGJ/T 23-2011, 1 GB/T 50344-2004,
// 2 GB/T 50784-2013) as tables and reports print it; empty for any other index.
std::string_view BasisText(int basisIndex);

}  // namespace korvane
