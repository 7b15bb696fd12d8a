/*
 * Scans the members once, keeping the three lowest estimated strengths in a small
 * insertion-ordered buffer, and returns their indices from lowest to third lowest.
 */
#include "calc/weakest_three.h"

namespace korvane {

std::vector<int> WeakestThree(std::span<const MemberRecord> members) {
  if (members.size() <= 3) return {};
  // The 1000.0 starting values mean a strength of 1000 or more is never picked, and a slot left at
  // index -1 is dropped below.
  double value[3] = {1000.0, 1000.0, 1000.0};
  int index[3] = {-1, -1, -1};
  for (std::size_t i = 0; i < members.size(); ++i) {
    const double v = members[i].estimatedStrength;
    const int idx = static_cast<int>(i);
    // Strict comparisons let a later equal value slide in behind the earlier one. Strengths 30,
    // 25, 28, 25 give indices 1, 3, 2.
    if (v < value[0]) {
      value[2] = value[1], index[2] = index[1];
      value[1] = value[0], index[1] = index[0];
      value[0] = v, index[0] = idx;
    } else if (v < value[1]) {
      value[2] = value[1], index[2] = index[1];
      value[1] = v, index[1] = idx;
    } else if (v < value[2]) {
      value[2] = v, index[2] = idx;
    }
  }
  std::vector<int> out;
  for (int idx : index) {
    if (idx >= 0) out.push_back(idx);
  }
  return out;
}

std::vector<int> WeakestThree(const MemberList& members) {
  return WeakestThree(std::span<const MemberRecord>(members.data(),
                                                    static_cast<std::size_t>(members.GetSize())));
}

}  // namespace korvane
