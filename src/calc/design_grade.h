#pragma once
// Whether a member reaches its design grade: one rule for every face that says so (the member
// list, the checks, the catalogue's index and the reports), read from the estimate as it is
// shown.

#include <optional>

#include "records/member_record.h"

namespace korvane {

// The estimated strength as shown: none when the member's strengths may not be reported
// (carbonation data short of the rules, or no rules to evaluate it by).
std::optional<double> ShownEstimate(const MemberRecord& m);

// Whether the member reaches its design grade with its strengths shown against the valid
// range [low, high]. An estimate shown "<low" does not. One shown ">high" reaches a grade up
// to high and gives no verdict for a higher grade: a C65 member shown ">60.0" may hold 61 or
// 70 MPa, so the shown value cannot say. No verdict either for a member without a grade of
// C15 … C80 or without a shown estimate.
std::optional<bool> MeetsDesignGrade(const MemberRecord& m, double low, double high);

}  // namespace korvane
