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

// Evaluates the member into its result fields. When the evaluation needs the member's rule
// file (NeedsRuleTables) and the file cannot be read, the member is not evaluated: no number
// would be the standard's, so every strength result is undefined (-1) and stdDev holds
// kNotEvaluatedMark; the rule-file finding is all there is to say about it.
void EvaluateMember(MemberRecord& member, int request, CalcContext& ctx);

// stdDev of a member that could not be evaluated; no evaluation gives it (a deviation is -1 or
// at least 0).
inline constexpr float kNotEvaluatedMark = -2.0f;

// False for a member EvaluateMember left without strengths for want of its rules.
bool MemberEvaluated(const MemberRecord& m);

// Whether evaluating the member reads a table of its rule file: a conversion by the file's
// table, an angle or surface correction other than horizontal testing on a side face, or the
// pumped-concrete correction of a curve. A member converted by a curve (not pumped) or the
// built-in national tables and tested horizontally on a side face gives the standard's
// numbers without the file.
bool NeedsRuleTables(const MemberRecord& m);

}  // namespace korvane
