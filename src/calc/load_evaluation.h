#pragma once
// The evaluation a member data file load runs on every member it reads.

#include <functional>

#include "calc/calc_context.h"
#include "records/member_record.h"

namespace korvane {

// For Document's LoadHooks::evaluate: evaluates with the stored correction (request -1).
// ctx must outlive the returned function.
std::function<void(MemberRecord&)> EvaluateOnLoad(CalcContext& ctx);

}  // namespace korvane
