/*
 * Marks the readings dropped from an area's mean. The three smallest and three largest values are
 * taken from a sorted copy. Each such value slot then goes to the first still-unmarked reading
 * equal to it, scanning in reading order.
 */
#include "ui/grid/reading_highlight.h"

#include <algorithm>

namespace korvane {

std::array<ReadingMark, kReadingsPerArea> MarkDiscardedReadings(
    std::span<const uint8_t, kReadingsPerArea> readings) {
  std::array<uint8_t, kReadingsPerArea> sorted;
  std::copy(readings.begin(), readings.end(), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  // a0 <= a1 <= a2 the three smallest, b0 <= b1 <= b2 the three largest; each mark is used once.
  struct Slot {
    uint8_t value;
    ReadingMark mark;
    bool open;
  };
  std::array<Slot, 6> slots = {{{sorted[0], ReadingMark::Low, true},
                                {sorted[1], ReadingMark::Low, true},
                                {sorted[2], ReadingMark::Low, true},
                                {sorted[13], ReadingMark::High, true},
                                {sorted[14], ReadingMark::High, true},
                                {sorted[15], ReadingMark::High, true}}};
  std::array<ReadingMark, kReadingsPerArea> marks{};
  for (int j = 0; j < kReadingsPerArea; ++j) {
    marks[j] = ReadingMark::Kept;
    for (auto& slot : slots) {
      // Low slots are tried first. So when all 16 readings are equal, the first three become Low,
      // the next three High and the rest Kept.
      if (slot.open && readings[j] == slot.value) {
        marks[j] = slot.mark;
        slot.open = false;
        break;
      }
    }
  }
  return marks;
}

}  // namespace korvane
