/*
 * Classifies a member's carbonation depths, allows its strengths to be reported only for classes 3
 * to 5 on an evaluated member, and puts mean depths on a half-millimetre grid.
 */
#include "calc/carbonation.h"

#include <climits>
#include <cmath>

#include "calc/evaluate_member.h"
#include "records/member_helpers.h"

namespace korvane {

int CarbonationClass(std::span<const int8_t> depths, int n) {
  if (n <= 0) return 0;
  // n is clipped to the depths actually stored.
  if (n > static_cast<int>(depths.size())) n = static_cast<int>(depths.size());
  int measured = 0;
  int max = 0;
  int min = INT_MAX;  // above any depth, so every measured value can become the minimum
  for (int i = 0; i < n; ++i) {
    const int d = depths[static_cast<std::size_t>(i)];
    if (d < 0) continue;
    ++measured;
    if (d > max) max = d;
    if (d < min) min = d;
  }
  // With nothing measured the range is negative, as the rules expect.
  const long range = static_cast<long>(max) - min;
  // Depths are in quarter millimetres, so 8 is 2.0 mm: depths 4 and 13 give a range of 9.
  if (range > 8) return measured == n ? 3 : 2;
  if (measured == n) return 5;
  // 3 of 10 measured is 0.3, giving class 4; 2 of 10 gives class 1.
  if (static_cast<double>(measured) / n > 0.2999) return 4;
  return 1;
}

int CarbonationClass(const MemberRecord& member) {
  return CarbonationClass(member.areaCarbonation, AreaCount(member));
}

bool StrengthsReportable(const MemberRecord& member) {
  return CarbonationClass(member) > 2 && MemberEvaluated(member);
}

double OnHalfMillimetreGrid(double mm) {
  // Works in hundredths. For 1.3, k is 130 and r is 30, so k rises to 150. For 1.25, (150/50) is
  // odd, so k falls to 100.
  long k = std::lround(mm * 100.0);
  const long r = k % 50;
  if (r == 25) {
    k = ((k + 25) / 50) % 2 == 0 ? k + 25 : k - 25;
  } else if (r > 25) {
    k = k + 50 - r;
  } else {
    k = k - r;
  }
  return static_cast<double>(k) / 100.0;
}

}  // namespace korvane
