#pragma once
// The rebound readings of one test area.

#include <array>
#include <cstdint>
#include <span>

#include "records/member_record.h"

namespace korvane {

using AreaReadings = std::array<uint8_t, kReadingsPerArea>;

// The 16 readings in ascending order.
AreaReadings SortReadings(std::span<const uint8_t, kReadingsPerArea> readings);

// Mean rebound Rm: the three highest and three lowest readings dropped, the middle ten
// averaged and rounded to one decimal (ties to even).
double MeanRebound(std::span<const uint8_t, kReadingsPerArea> readings);

}  // namespace korvane
