// The readings grid's colouring and the number texts it shares with the member panel, as
// tables of cases.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/common/strength_texts.h"
#include "ui/grid/reading_highlight.h"

namespace korvane {
namespace {

TEST(ReadingHighlight, SixteenEqualReadingsMarkTheFirstThreeLowThenThreeHigh) {
  uint8_t readings[16];
  std::fill(std::begin(readings), std::end(readings), 38);
  auto marks = MarkDiscardedReadings(readings);
  for (int j = 0; j < 16; ++j) {
    ReadingMark expected = j < 3 ? ReadingMark::Low : j < 6 ? ReadingMark::High : ReadingMark::Kept;
    EXPECT_EQ(marks[j], expected) << j;
  }
}

TEST(ReadingHighlight, LowestAndHighestOccurrencesInColumnOrder) {
  // 40 occurs four times; only three of the low marks are available, and the two 50s and
  // the 49 are the three highest.
  const uint8_t readings[16] = {45, 40, 50, 40, 44, 40, 46, 49, 40, 43, 42, 50, 41, 47, 48, 45};
  auto marks = MarkDiscardedReadings(readings);
  std::string shown;
  for (auto m : marks) shown += m == ReadingMark::Low ? 'L' : m == ReadingMark::High ? 'H' : '.';
  EXPECT_EQ(shown, ".LHL.L.H...H....");
}

TEST(StrengthTexts, RangeAndResultTexts) {
  EXPECT_EQ(RangeText(9.95, 10.0, 60.0), "<10.0");
  EXPECT_EQ(RangeText(61.1, 10.0, 60.0), ">60.0");
  EXPECT_EQ(RangeText(23.45, 10.0, 60.0, 2), "23.45");
  EXPECT_EQ(RangeText(60.0, 10.0, 60.0), "60.0");
  EXPECT_EQ(ResultOrDashes(-1.0, 1), "---");
  EXPECT_EQ(ResultOrDashes(0.0, 2), "0.00");
  EXPECT_EQ(DepthText(-1, 1), "--");
  EXPECT_EQ(DepthText(9, 2), "2.25");
  EXPECT_EQ(DepthText(6, 1), "1.5");
  EXPECT_EQ(DepthDecimals(21), 2);
  EXPECT_EQ(DepthDecimals(5), 1);
}

}  // namespace
}  // namespace korvane
