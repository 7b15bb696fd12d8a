// What typed readings, depths and core strengths become in the record, as tables of cases.

#include <gtest/gtest.h>

#include "document/entry_rules.h"

namespace korvane {
namespace {

// Depths come back in thousandths of a millimetre. A leading space, sign or dot makes the text
// refused, and any value above 30 mm, even "1e9", is capped at 30000.
TEST(EntryRules, TypedDepthsInThousandths) {
  struct Case {
    const char* text;
    std::optional<long> expected;
  } cases[] = {
      {"1.30", 1300}, {"1.6", 1600}, {"0", 0},     {"2.251", 2251}, {"31", 30000},
      {"30.0", 30000}, {"abc", std::nullopt}, {"", std::nullopt}, {" 1.2", std::nullopt},
      {"-1", std::nullopt}, {".5", std::nullopt}, {"--", std::nullopt}, {"1e9", 30000},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedDepthThousandths(c.text), c.expected) << c.text;
}

// The cases pin the ties: on the quarter grid 1375 goes up to 1500, while on the half grid 2250
// and 2750 go down to 2000 and 2500. 124 is nearer 0 than 250.
TEST(EntryRules, QuarterAndHalfMillimetreGrids) {
  struct Case {
    long v;
    long quarter;
    long half;
  } cases[] = {
      {1300, 1250, 1500}, {1600, 1500, 1500}, {1374, 1250, 1500}, {1375, 1500, 1500},
      {2250, 2250, 2000}, {2251, 2250, 2500}, {2300, 2250, 2500}, {2750, 2750, 2500},
      {2751, 2750, 3000}, {0, 0, 0},          {30000, 30000, 30000}, {124, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundToQuarterMillimetre(c.v), c.quarter) << c.v;
    EXPECT_EQ(RoundToHalfMillimetre(c.v), c.half) << c.v;
  }
}

// Standards 5 and 7 round to the half-millimetre grid and 21 and 22 to the quarter grid, so "2.3"
// gives 2500 or 2250. Text that does not parse gives -250.
TEST(EntryRules, EnteredDepthsFollowTheGridOfTheStandard) {
  struct Case {
    const char* text;
    int standard;
    long expected;
  } cases[] = {
      {"2.3", 5, 2500},  {"2.3", 21, 2250}, {"2.3", 22, 2250}, {"2.25", 5, 2000},
      {"2.26", 7, 2500}, {"abc", 5, -250},  {"", 21, -250},    {"45", 5, 30000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EnteredDepthThousandths(c.text, c.standard), c.expected) << c.text << " " << c.standard;
  }
}

// Measurements and the result count quarter millimetres, with -1 meaning not measured. {5, 6}
// averages 5.5 quarters and becomes 6, and {9, 10, 11} averages exactly 10.
TEST(EntryRules, AreaDepthFromItsMeasurements) {
  struct Case {
    int8_t m[3];
    int8_t current;
    int8_t expected;
  } cases[] = {
      {{5, 6, -1}, 0, 6},    // 1.25 and 1.50: 137 hundredths, up to 1.5 mm
      {{5, 7, -1}, 0, 6},    // 1.25 and 1.75: 1.5 mm
      {{5, 5, -1}, 0, 4},    // 1.25: a tie goes to the even 1.0 mm
      {{7, 7, -1}, 0, 8},    // 1.75: a tie goes to the even 2.0 mm
      {{-1, -1, -1}, 3, 3},  // nothing measured: unchanged
      {{10, 10, 10}, 0, 10}, // 2.5 mm
      {{9, 10, 11}, 0, 10},
      {{0, 0, 1}, 5, 0},     // 8 hundredths: down to 0
      {{120, 120, 120}, 0, 120},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreaDepthFromMeasurements(std::span<const int8_t, 3>(c.m, 3), c.current), c.expected)
        << int(c.m[0]) << "," << int(c.m[1]) << "," << int(c.m[2]);
  }
}

// A core strength is capped at 99, and zero, negatives, dashes, empty text and 0.000001 all become
// -1. Readings clamp into 0..99, with unparsed text as 0. Measurement cells are read in
// millimetres and stored as quarters, so "30.00" gives 120.
TEST(EntryRules, CellsReadBack) {
  struct Core {
    const char* text;
    float expected;
  } cores[] = {{"120", 99.0f}, {"99", 99.0f}, {"35.5", 35.5f}, {"0", -1.0f},
               {"--", -1.0f},  {"", -1.0f},   {"0.000001", -1.0f}, {"-5", -1.0f}};
  for (const auto& c : cores) EXPECT_EQ(CoreStrengthFromText(c.text), c.expected) << c.text;

  struct Reading {
    const char* text;
    int expected;
  } readings[] = {{"45", 45}, {"100", 99}, {"250", 99}, {"-3", 0}, {"abc", 0}, {"", 0}, {"99", 99}};
  for (const auto& c : readings) EXPECT_EQ(ReadingFromText(c.text), c.expected) << c.text;

  struct Measurement {
    const char* text;
    int expected;
  } measurements[] = {{"--", -1}, {"1.25", 5}, {"1.50", 6}, {"0.00", 0}, {"30.00", 120}, {"", -1}};
  for (const auto& c : measurements) EXPECT_EQ(MeasurementFromCell(c.text), c.expected) << c.text;
}

// The limits fit the smaller of q - 1 and 120 - q, floored at 0, so a spread around q never leaves
// 0..120 quarters: q = 100 allows 20 and q = 10 allows 9.
TEST(EntryRules, GeneratedMeasurementsStayWithinThirtyMillimetres) {
  struct Case {
    int q;
    int limit;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {10, 9}, {60, 59}, {100, 20}, {120, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GeneratedSpreadLimit(c.q), c.limit) << c.q;
    EXPECT_LE(c.q + GeneratedSpreadLimit(c.q), 120);
    EXPECT_GE(c.q - GeneratedSpreadLimit(c.q), 0);
  }
}

}  // namespace
}  // namespace korvane
