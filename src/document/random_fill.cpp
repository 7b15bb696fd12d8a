/*
 * Turns millimetre settings into quarter-millimetre counts and draws readings, carbonation
 * measurements and areas from a RandomSource, each draw being Next() modulo a span width. Results
 * are clamped into the range their bytes hold, and -1 marks an area as unmeasured.
 */
#include "document/random_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calc/carbonation.h"

namespace korvane {
// Example: -2.6 mm gives 10.4, truncated to 10, then signed to -10 quarters.
int QuartersFromMm(double mm) {
  if (!std::isfinite(mm)) return 0;
  mm = std::clamp(mm, -1000.0, 1000.0);
  // The guard keeps 0.3 mm from becoming one quarter less through the binary fraction.
  return static_cast<int>(std::trunc(std::fabs(mm) * 4.0 + 1e-6)) * (mm < 0 ? -1 : 1);
}

uint8_t RandomReading(RandomSource& random, int centre, int deviation) {
  // Bounds far outside what a reading can be, only so that no sum below can overflow.
  centre = std::clamp(centre, -1000, 1000);
  const int d = static_cast<int>(std::min<long>(std::labs(static_cast<long>(deviation)), 1000));
  // Next() is never negative, so the modulo yields 0 … 2d; with centre 30 and deviation -5, d is 5
  // and the value spans 25 … 35 before clamping.
  const int value = centre + random.Next() % (2 * d + 1) - d;
  return static_cast<uint8_t>(std::clamp(value, 0, kMaxRandomReading));
}

QuarterSpread SpreadFromMm(double centreMm, double belowMm, double aboveMm) {
  return {QuartersFromMm(centreMm), std::abs(QuartersFromMm(belowMm)), std::abs(QuartersFromMm(aboveMm))};
}

void GenerateAreaCarbonation(MemberRecord& m, int area, const QuarterSpread& spread,
                             RandomSource& random) {
  if (area < 0 || area >= kAreaSlots) return;
  const int below = std::abs(spread.below);
  const int above = std::abs(spread.above);
  int sumHundredths = 0;
  for (int k = 0; k < 3; ++k) {
    const int q = spread.centre - below + random.Next() % (below + above + 1);
    const int8_t kept = static_cast<int8_t>(std::clamp(q, 0, kMaxRandomDepthQuarters));
    m.carbonationReadings[area][k] = kept;
    sumHundredths += kept * 25;
  }
  // Quarters 4, 5, 5 sum to 350 hundredths; 350 / 3 truncates to 116, so 1.16 mm goes to the grid
  // and back to quarters.
  const double meanMm = (sumHundredths / 3) / 100.0;  // truncated hundredths
  m.areaCarbonation[area] = static_cast<int8_t>(std::lround(OnHalfMillimetreGrid(meanMm) * 4.0));
}

void MarkAreaUnmeasured(MemberRecord& m, int area) {
  if (area < 0 || area >= kAreaSlots) return;
  for (int k = 0; k < 3; ++k) m.carbonationReadings[area][k] = -1;
  m.areaCarbonation[area] = -1;
}

std::vector<int> ChooseRandomAreas(RandomSource& random, int n, int howMany) {
  std::vector<int> chosen;
  // Returning early also keeps the loop finite, since the loop needs more than howMany distinct
  // values to draw from.
  if (n <= howMany) return chosen;
  while (static_cast<int>(chosen.size()) < howMany) {
    int a = random.Next() % (n + 1);
    if (a == n || std::find(chosen.begin(), chosen.end(), a) != chosen.end()) continue;
    chosen.push_back(a);
  }
  return chosen;
}

}  // namespace korvane
