/*
 * Checks the random generators for rebound and carbonation readings, and the commit that moves
 * rows typed or generated into a buffer onto the document's current member. A test copies a member
 * into a ReadingsBuffer with BufferOf, fills rows with FillRandomReadings or by hand, and passes
 * the buffer with a ReadingsInputChoice to CommitReadingsInput. That call writes the rows, adjusts
 * areaCount and, when asked, draws carbonation for all areas or for a few chosen ones. Carbonation
 * values are in units of 0.25 mm (1.5 mm gives 6), and -1 marks an area not measured. OneMember
 * fixes the clock, so the random button repeats the same values.
 */
#include "document/readings_input.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "document/random_fill.h"
#include "document_test_files.h"

namespace korvane {
namespace {

using test::NamedMember;

// A document of one member of `areas` areas; the random source repeats for a fixed clock.
struct OneMember {
  // Areas built by NamedMember carry carbonation 4, as later tests rely on.
  explicit OneMember(int areas) {
    state.document.ResetMembers({NamedMember("梁1", areas)});
    state.random.SetClock([] { return 4242u; });
  }
  const MemberRecord& Member() const { return state.document.members().ElementAt(0); }
  AppState state;
};

// Counts only the first n areas, taking a value of zero or more as measured.
int MeasuredAreas(const MemberRecord& m, int n) {
  int count = 0;
  for (int t = 0; t < n; ++t) count += m.areaCarbonation[t] >= 0 ? 1 : 0;
  return count;
}

TEST(RandomFill, ReadingsStayWithinCentreAndDeviation) {
  struct Case {
    int centre, deviation, low, high;
  } cases[] = {{40, 3, 37, 43}, {36, 4, 32, 40}, {40, -3, 37, 43}, {97, 5, 92, 99}, {2, 5, 0, 7}};
  for (const Case& c : cases) {
    RandomSource random(7);
    int seenLow = 100, seenHigh = -1;
    for (int i = 0; i < 2000; ++i) {
      int r = RandomReading(random, c.centre, c.deviation);
      seenLow = std::min(seenLow, r);
      seenHigh = std::max(seenHigh, r);
    }
    // The whole range is reached and nothing outside it.
    EXPECT_EQ(seenLow, c.low) << c.centre << "±" << c.deviation;
    EXPECT_EQ(seenHigh, c.high) << c.centre << "±" << c.deviation;
  }
}

TEST(RandomFill, RandomButtonReseedsFromTheClock) {
  ReadingsBuffer a{}, b{};
  RandomSource random(1);
  random.SetClock([] { return 99u; });
  FillRandomReadings(a, 0, 5, 40, 3, random);
  random.Next();  // whatever was drawn in between, the button starts from the clock again
  FillRandomReadings(b, 0, 5, 40, 3, random);
  // Equal buffers show the second fill restarted from the clock value 99 rather than continuing
  // the advanced sequence.
  EXPECT_EQ(a, b);
  for (int row = 0; row < 5; ++row) {
    for (uint8_t r : a[row]) {
      EXPECT_GE(r, 37);
      EXPECT_LE(r, 43);
    }
  }
  for (uint8_t r : a[5]) EXPECT_EQ(r, 0);  // rows beyond the count stay
}

TEST(RandomFill, ChosenAreasAreDifferentAndInside) {
  RandomSource random(3);
  for (int n : {4, 5, 10, 71}) {
    auto three = ChooseRandomAreas(random, n, 3);
    ASSERT_EQ(three.size(), 3u);
    std::sort(three.begin(), three.end());
    EXPECT_TRUE(std::adjacent_find(three.begin(), three.end()) == three.end());
    EXPECT_GE(three.front(), 0);
    EXPECT_LT(three.back(), n);
  }
  // Asking for as many areas as exist, or more, gives an empty list, while fewer than n still
  // gives that many.
  EXPECT_TRUE(ChooseRandomAreas(random, 3, 3).empty());
  EXPECT_TRUE(ChooseRandomAreas(random, 2, 2).empty());
  EXPECT_EQ(ChooseRandomAreas(random, 3, 2).size(), 2u);
}

TEST(RandomFill, CarbonationWithoutDeviationIsTheDepth) {
  MemberRecord m = MakeEmptyMember();
  RandomSource random(5);
  // With no spread, all three readings and the area value equal the centre: 1.5 mm gives 6.
  GenerateAreaCarbonation(m, 0, SpreadFromMm(1.5, 0, 0), random);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.carbonationReadings[0][k], 6);
  EXPECT_EQ(m.areaCarbonation[0], 6);
}

TEST(RandomFill, CarbonationStaysInsideTheSpreadAndTheByte) {
  RandomSource random(11);
  struct Case {
    double centre, below, above;
    int low, high;
  } cases[] = {{2.0, 0.5, 1.0, 6, 12}, {0.5, 2.0, 0.0, 0, 2}, {29.0, 0, 6.0, 116, 120},
               {1.0, -0.5, -0.5, 2, 6}};
  for (const Case& c : cases) {
    for (int i = 0; i < 300; ++i) {
      MemberRecord m = MakeEmptyMember();
      GenerateAreaCarbonation(m, 3, SpreadFromMm(c.centre, c.below, c.above), random);
      for (int k = 0; k < 3; ++k) {
        ASSERT_GE(m.carbonationReadings[3][k], c.low);
        ASSERT_LE(m.carbonationReadings[3][k], c.high);
      }
      // An even value in 0.25 mm units is a whole 0.5 mm step.
      EXPECT_EQ(m.areaCarbonation[3] % 2, 0);  // on the 0.5 mm grid
    }
  }
}

TEST(ReadingsInput, MiddleTenMean) {
  // The three lowest and three highest of the 16 readings are dropped, and the middle ten are
  // averaged.
  uint8_t readings[16] = {30, 30, 30, 35, 35, 35, 35, 35, 35, 35, 35, 35, 35, 50, 50, 50};
  EXPECT_DOUBLE_EQ(MiddleTenMean(readings), 35.0);
  uint8_t mixed[16] = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 20};
  // Without 20, 40, 41 and 52, 53, 54: 42 … 51, mean 46.5.
  EXPECT_DOUBLE_EQ(MiddleTenMean(mixed), 46.5);
}

TEST(ReadingsInput, TenAreasWithThreeRandomCarbonationAreas) {
  OneMember doc(4);
  ReadingsBuffer buffer = BufferOf(doc.Member());
  FillRandomReadings(buffer, 0, 10, 40, 3, doc.state.random);
  ReadingsInputChoice choice;
  choice.mode = InputMode::TenAreas;
  choice.count = 10;
  choice.carbonation = true;
  choice.spread = SpreadFromMm(1.5, 0, 0);
  choice.randomAreas = 3;
  // The member grows from 4 areas to 10. The false return matches every commit without
  // auto-advance shown here.
  EXPECT_FALSE(CommitReadingsInput(doc.state, buffer, choice));
  const MemberRecord& m = doc.Member();
  EXPECT_EQ(m.areaCount, 10);
  EXPECT_EQ(MeasuredAreas(m, 10), 3);
  for (int t = 0; t < 10; ++t) {
    EXPECT_TRUE(std::equal(buffer[t].begin(), buffer[t].end(), m.readings[t]));
    // Areas not chosen for carbonation have all three carbonation readings set to -1.
    if (m.areaCarbonation[t] < 0) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(m.carbonationReadings[t][k], -1);
    } else {
      EXPECT_EQ(m.areaCarbonation[t], 6);
    }
  }
  EXPECT_TRUE(doc.state.document.dataModified());
}

TEST(ReadingsInput, TooFewAreasToChooseFromMeasuresThemAll) {
  OneMember doc(6);
  ReadingsBuffer buffer = BufferOf(doc.Member());
  ReadingsInputChoice choice;
  choice.mode = InputMode::ChosenCount;
  choice.count = 2;
  choice.carbonation = true;
  choice.spread = SpreadFromMm(2.0, 0, 0);
  choice.randomAreas = 3;
  // Three random areas out of two cannot be chosen, so both areas get carbonation. ChosenCount
  // also sets areaCount to the count, shrinking 6 to 2.
  CommitReadingsInput(doc.state, buffer, choice);
  EXPECT_EQ(doc.Member().areaCount, 2);
  EXPECT_EQ(MeasuredAreas(doc.Member(), 2), 2);
}

TEST(ReadingsInput, EveryAreaFilledStaysInTheMember) {
  struct Case {
    int areas, first, count, areasAfter;
  } cases[] = {{4, 0, 5, 5}, {10, 1, 10, 11}, {12, 1, 10, 12}, {10, 0, 5, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.areas) + " areas from " + std::to_string(c.first));
    OneMember doc(c.areas);
    ReadingsBuffer buffer = BufferOf(doc.Member());
    FillRandomReadings(buffer, c.first, c.count, 50, 0, doc.state.random);
    ReadingsInputChoice choice;  // no carbonation, no random areas
    choice.mode = c.count == 10 ? InputMode::TenAreas : InputMode::FiveAreas;
    choice.count = c.count;
    choice.first = c.first;
    CommitReadingsInput(doc.state, buffer, choice);
    const MemberRecord& m = doc.Member();
    EXPECT_EQ(m.areaCount, c.areasAfter);
    EXPECT_EQ(m.readings[c.first + c.count - 1][0], 50);
    EXPECT_EQ(m.areaCarbonation[0], 4);  // carbonation of the areas it had untouched
    // The areas gained have no carbonation measured.
    for (int a = c.areas; a < c.areasAfter; ++a) EXPECT_EQ(m.areaCarbonation[a], -1) << a;
  }
}

TEST(ReadingsInput, SeveralAreasStartAtTheSelectedAreaAndFitARecord) {
  struct Case { int selected, n, first; };
  // Starts at the selected area but moves back so the block fits 71 areas: 65+10 gives 61 and 70+5
  // gives 66. A negative selection and n of 71 both give 0.
  const Case cases[] = {{0, 10, 0}, {1, 10, 1}, {65, 10, 61}, {70, 5, 66}, {3, 71, 0}, {-2, 5, 0}};
  for (const Case& c : cases) EXPECT_EQ(FirstInputArea(c.selected, c.n), c.first) << c.selected << "," << c.n;

  OneMember doc(12);
  const MemberRecord before = doc.Member();
  ReadingsBuffer buffer = BufferOf(doc.Member());
  FillRandomReadings(buffer, 1, 10, 55, 0, doc.state.random);
  ReadingsInputChoice choice;
  choice.mode = InputMode::TenAreas;
  choice.count = 10;
  choice.first = 1;
  CommitReadingsInput(doc.state, buffer, choice);
  const MemberRecord& m = doc.Member();
  // Areas 0 and 11 lie outside the written block and keep their readings.
  EXPECT_TRUE(std::equal(std::begin(before.readings[0]), std::end(before.readings[0]), m.readings[0]));
  for (int t = 1; t <= 10; ++t) EXPECT_EQ(m.readings[t][0], 55) << t;
  EXPECT_TRUE(std::equal(std::begin(before.readings[11]), std::end(before.readings[11]), m.readings[11]));
}

TEST(ReadingsInput, CurrentAreaWithAutoAdvance) {
  struct Case {
    int areas, current;
    int nextArea, areasAfter;
  } cases[] = {{5, 2, 3, 5}, {5, 4, 5, 6}, {kMaxAreas, kMaxAreas - 1, kMaxAreas - 1, kMaxAreas}};
  for (const Case& c : cases) {
    OneMember doc(c.areas);
    doc.state.document.SetCurrent(0, c.current);
    ReadingsBuffer buffer = BufferOf(doc.Member());
    buffer[c.current].fill(44);
    ReadingsInputChoice choice;
    choice.mode = InputMode::CurrentArea;
    choice.count = 1;
    choice.autoAdvance = true;
    EXPECT_TRUE(CommitReadingsInput(doc.state, buffer, choice));
    EXPECT_EQ(doc.Member().readings[c.current][7], 44) << c.areas;
    // The row is cleared so the next area starts empty.
    EXPECT_EQ(buffer[c.current][7], 0);  // the buffer row is cleared
    EXPECT_EQ(doc.state.document.currentArea(), c.nextArea) << c.areas;
    EXPECT_EQ(doc.Member().areaCount, c.areasAfter) << c.areas;
  }
}

TEST(ReadingsInput, CurrentAreaWithoutAdvanceCloses) {
  OneMember doc(3);
  doc.state.document.SetCurrent(0, 1);
  ReadingsBuffer buffer = BufferOf(doc.Member());
  buffer[1].fill(33);
  ReadingsInputChoice choice;
  choice.mode = InputMode::CurrentArea;
  choice.carbonation = true;
  choice.spread = SpreadFromMm(1.5, 0, 0);
  // Without auto-advance the call returns false and the current area stays. Carbonation is drawn
  // only for the area committed, so area 0 keeps 4.
  EXPECT_FALSE(CommitReadingsInput(doc.state, buffer, choice));
  EXPECT_EQ(doc.Member().readings[1][0], 33);
  EXPECT_EQ(doc.Member().areaCarbonation[1], 6);
  EXPECT_EQ(doc.Member().areaCarbonation[0], 4);
  EXPECT_EQ(doc.state.document.currentArea(), 1);
}

}  // namespace
}  // namespace korvane
