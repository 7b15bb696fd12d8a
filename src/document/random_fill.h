#pragma once
// Random readings and carbonation measurements for the teaching-mode input dialogs and the
// batch add: whole numbers spread evenly around a centre, kept within what the bytes hold.

#include <vector>

#include "document/random_source.h"
#include "records/member_record.h"

namespace korvane {

inline constexpr int kMaxRandomReading = 99;
inline constexpr int kMaxRandomDepthQuarters = 120;  // 30.0 mm

// centre + (r mod (2d + 1)) - d for a fresh r, d taken as its absolute value, kept within
// 0 … 99.
uint8_t RandomReading(RandomSource& random, int centre, int deviation);

// A carbonation spread in quarter millimetres: measurements from centre - below to
// centre + above.
struct QuarterSpread {
  int centre = 0;
  int below = 0;
  int above = 0;
};
// Millimetres / 0.25, truncated towards zero; values that are not finite numbers count as 0
// and lengths beyond ±1000 mm as ±1000 mm (the boxes can be filled from a settings file).
int QuartersFromMm(double mm);
// From millimetres: each value / 0.25, truncated; negative deviations count as their size.
QuarterSpread SpreadFromMm(double centreMm, double belowMm, double aboveMm);

// Three measurements centre - below + (r mod (below + above + 1)), kept within 0 … 30.0 mm,
// and the area's depth: their mean put on the 0.5 mm grid (a quarter to the even half).
void GenerateAreaCarbonation(MemberRecord& m, int area, const QuarterSpread& spread,
                             RandomSource& random);
// The area's three measurements and its depth become "not measured".
void MarkAreaUnmeasured(MemberRecord& m, int area);

// howMany different areas out of n, each drawn as r mod (n + 1) again while it is n or
// already chosen. Nothing is chosen when n is not above howMany.
std::vector<int> ChooseRandomAreas(RandomSource& random, int n, int howMany);

}  // namespace korvane
