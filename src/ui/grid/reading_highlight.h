#pragma once
// Which rebound readings of a test area the grid colours as discarded: the three lowest and
// the three highest occurrences, the first occurrence of a repeated value first.

#include <array>
#include <cstdint>
#include <span>

#include "records/member_record.h"

namespace korvane {

enum class ReadingMark : uint8_t { Kept, Low, High };

std::array<ReadingMark, kReadingsPerArea> MarkDiscardedReadings(
    std::span<const uint8_t, kReadingsPerArea> readings);

}  // namespace korvane
