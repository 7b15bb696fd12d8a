#pragma once
// Which members a print job or a report takes: the ticked ones, or the current member when
// none is ticked.

#include <vector>

namespace korvane {

// ticked: indexes of the ticked rows in list order; those outside 0..memberCount-1 are left out.
std::vector<int> PrintedMembers(const std::vector<int>& ticked, int currentMember, int memberCount);

}  // namespace korvane
