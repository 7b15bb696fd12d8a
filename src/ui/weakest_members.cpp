/*
 * Keeps the three lowest strengths seen so far, sorted, shifting entries down on each insert.
 */
#include "ui/weakest_members.h"

namespace korvane {

std::vector<int> WeakestThreeMembers(const MemberList& members) {
  if (members.GetSize() <= 3) return {};
  // Strengths of 1000.0 or more are never picked, so fewer than three indices can return.
  double value[3] = {1000.0, 1000.0, 1000.0};
  int index[3] = {-1, -1, -1};
  for (int i = 0; i < members.GetSize(); ++i) {
    double s = members.ElementAt(i).estimatedStrength;
    // Example: strengths 30, 20, 25, 20 give indices {1, 3, 2}, lowest first.
    if (s < value[0]) {
      value[2] = value[1], index[2] = index[1];
      value[1] = value[0], index[1] = index[0];
      value[0] = s, index[0] = i;
    } else if (s < value[1]) {
      value[2] = value[1], index[2] = index[1];
      value[1] = s, index[1] = i;
    } else if (s < value[2]) {
      value[2] = s, index[2] = i;
    }
  }
  std::vector<int> weakest;
  for (int i : index) {
    if (i >= 0) weakest.push_back(i);
  }
  return weakest;
}

}  // namespace korvane
