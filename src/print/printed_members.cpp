/*
 * Keeps the in-range ticked indexes in order; the current member is used only when the tick list
 * is empty.
 */
#include "print/printed_members.h"

namespace korvane {

std::vector<int> PrintedMembers(const std::vector<int>& ticked, int currentMember, int memberCount) {
  std::vector<int> out;
  for (int i : ticked)
    if (i >= 0 && i < memberCount) out.push_back(i);
  if (ticked.empty() && currentMember >= 0 && currentMember < memberCount) out.push_back(currentMember);
  return out;
}

}  // namespace korvane
