#pragma once
// Which members the list marks red as the three weakest.

#include <vector>

#include "records/member_list.h"

namespace korvane {

// The indices of the three members with the lowest estimated strengths, found in one pass in
// list order with strict comparisons from 1000.0 (an earlier member wins a tie). Empty when
// the list has three members or fewer.
// TODO(calc): use the calculation's WeakestThree once it is available, so the list, the
// printed tables and the reports share one ranking.
std::vector<int> WeakestThreeMembers(const MemberList& members);

}  // namespace korvane
