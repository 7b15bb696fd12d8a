/*
 * Sorts an area's readings and averages the middle ten, rounded to one decimal with ties to even.
 */
#include "calc/rebound.h"

#include <algorithm>

#include "calc/round_half_even.h"

namespace korvane {

AreaReadings SortReadings(std::span<const uint8_t, kReadingsPerArea> readings) {
  AreaReadings sorted;
  std::copy(readings.begin(), readings.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

double MeanRebound(std::span<const uint8_t, kReadingsPerArea> readings) {
  const AreaReadings sorted = SortReadings(readings);
  int sum = 0;
  // Indices 3 to 12 skip the three lowest and three highest.
  for (int i = 3; i <= 12; ++i) sum += sorted[static_cast<std::size_t>(i)];
  return RoundHalfEven(sum / 10.0, 1);
}

}  // namespace korvane
