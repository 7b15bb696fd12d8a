#pragma once
// Evaluation of one member: per-area conversion, corrections, statistics and the estimated
// strength, written back into the record.

#include "calc/calc_context.h"
#include "records/member_record.h"

namespace korvane {

// Correction requests.
inline constexpr int kUseStoredCorrection = -1;
inline constexpr int kDeriveCorrection = 1;
inline constexpr int kCorrectionOnlyWithSixCores = 0;

void EvaluateMember(MemberRecord& member, int request, CalcContext& ctx);

}  // namespace korvane
