#pragma once
// The three members with the lowest estimated strengths (标记3个最小强度构件).

#include <span>
#include <vector>

#include "records/member_list.h"
#include "records/member_record.h"

namespace korvane {

// Indices of the lowest, second and third lowest estimated strengths, scanning in list order
// (an equal value does not displace an earlier member). Empty unless the list has more than
// three members; whether the marking is switched on is the caller's business.
std::vector<int> WeakestThree(std::span<const MemberRecord> members);
std::vector<int> WeakestThree(const MemberList& members);

}  // namespace korvane
