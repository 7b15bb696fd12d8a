#include "calc/evaluate_member.h"

namespace korvane {

// Placeholder until the calculation lands: results stay as loaded.
void EvaluateMember(MemberRecord&, int, CalcContext&) {}

}  // namespace korvane
