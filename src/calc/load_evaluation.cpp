/*
 * Wraps EvaluateMember as a per-member callback that keeps each member's stored correction.
 */
#include "calc/load_evaluation.h"

#include "calc/evaluate_member.h"

namespace korvane {

std::function<void(MemberRecord&)> EvaluateOnLoad(CalcContext& ctx) {
  return [&ctx](MemberRecord& member) { EvaluateMember(member, kUseStoredCorrection, ctx); };
}

}  // namespace korvane
