#pragma once
// Evaluation of a batch of members (检测批): the test areas of the ticked members pooled, a
// batch-wide core correction, the statistics, and the estimated strength or the limits of the
// estimation interval.

#include <optional>
#include <span>
#include <string_view>

#include "calc/interval_coefficients.h"
#include "records/member_record.h"

namespace korvane {

struct BatchStatisticsResult {
  int areaCount = 0;     // N
  int coreCount = 0;     // c
  int correctionMode = 0;  // of the first ticked member: 0 amount, 1 factor
  double correction = 0.0;
  double minimum = 0.0;  // rounded to one decimal
  double maximum = 0.0;  // not rounded
  double mean = 0.0;     // rounded to one decimal
  double stdDev = -1.0;  // rounded to two decimals; -1 for a single area
  double estimated = 0.0;
};

// The members' conversion strengths (before their own corrections), in list and area order,
// corrected by the batch's own core correction. Nothing without a valid ticked member.
std::optional<BatchStatisticsResult> BatchStatistics(std::span<const MemberRecord> members,
                                                     std::span<const int> ticked);

// A batch result: computed, rejected ("--"), or not computed by the chosen basis.
struct BatchValue {
  enum class State { NotComputed, Rejected, Value };
  State state = State::NotComputed;
  double value = 0.0;
  static BatchValue Of(double v) { return {State::Value, v}; }
  static BatchValue Rejected() { return {State::Rejected, 0.0}; }
  bool computed() const { return state == State::Value; }
};

struct BatchEstimateResult {
  BatchValue estimated;  // basis 0
  BatchValue upper;      // bases 1 and 2
  BatchValue lower;      // bases 1 and 2 (not rounded; shown with one decimal)
};

BatchEstimateResult BatchEstimate(const BatchStatisticsResult& stats,
                                  const BatchSettings& settings);

// The standard number of an evaluation basis (0 JGJ/T 23-2011, 1 GB/T 50344-2004,
// 2 GB/T 50784-2013) as tables and reports print it; empty for any other index.
std::string_view BasisText(int basisIndex);

}  // namespace korvane
