// One typed value entered into a member: the record fields it sets, as tables of cases; and
// what the fields accept while they are typed.

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

#include "document/random_source.h"
#include "document/typed_entry.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

MemberRecord ThreeAreas() {
  MemberRecord m = MakeEmptyMember();
  (void)SetFieldUtf8(m.name, "一个很长的构件名称");
  m.areaCount = 3;
  m.standard = 1;
  for (int a = 0; a < kMaxAreas; ++a) {
    for (int k = 0; k < 3; ++k) m.carbonationReadings[a][k] = -1;
    m.areaCarbonation[a] = -1;
    m.coreStrength[a] = -1.0f;
  }
  return m;
}

TEST(TypedEntry, EachFieldSetsWhatFollowsFromIt) {
  struct Case {
    TypedEntry entry;
    int8_t measurements[3];
    int8_t areaDepth;
    int reading;  // readings[area][0]
    float core;
  } cases[] = {
      {{1, EntryField::Reading, 0, "45"}, {-1, -1, -1}, -1, 45, -1.0f},
      {{1, EntryField::Reading, 0, "250"}, {-1, -1, -1}, -1, 99, -1.0f},
      // 1.30 goes on the quarter grid; one measurement of 1.25 mm gives the area 1.0 mm
      // (a quarter goes to the even half millimetre).
      {{1, EntryField::Measurement, 1, "1.30"}, {-1, 5, -1}, 4, 0, -1.0f},
      {{1, EntryField::Measurement, 1, "--"}, {-1, -1, -1}, -1, 0, -1.0f},
      {{1, EntryField::CalcCarbonation, 0, "4.6"}, {18, 18, 18}, 18, 0, -1.0f},
      {{1, EntryField::CalcCarbonation, 0, ""}, {-1, -1, -1}, -1, 0, -1.0f},
      {{1, EntryField::AreaCarbonation, 0, "abc"}, {-1, -1, -1}, -1, 0, -1.0f},
      {{1, EntryField::CoreStrength, 0, "35.5"}, {-1, -1, -1}, -1, 0, 35.5f},
      {{1, EntryField::CoreStrength, 0, "120"}, {-1, -1, -1}, -1, 0, 99.0f},
  };
  for (const auto& c : cases) {
    MemberRecord m = ThreeAreas();
    RandomSource random;
    ApplyTypedEntry(m, c.entry, random);
    const std::string what = std::string(c.entry.text);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.carbonationReadings[1][k], c.measurements[k]) << what;
    EXPECT_EQ(m.areaCarbonation[1], c.areaDepth) << what;
    EXPECT_EQ(m.readings[1][0], c.reading) << what;
    EXPECT_EQ(m.coreStrength[1], c.core) << what;
    EXPECT_EQ(FieldText(m.shortName), TruncateGbk(FieldText(m.name), kShortNameBytes)) << what;
  }
}

TEST(TypedEntry, ATypedMeanGeneratesThreeMeasurementsAroundIt) {
  MemberRecord m = ThreeAreas();
  RandomSource random(7);
  RandomSource same(7);
  // 2.3 mm on the half-millimetre grid is 2.5 mm, 10 quarters; the spread is drawn from 0 .. 9.
  ApplyTypedEntry(m, {0, EntryField::AreaCarbonation, 0, "2.3"}, random);
  const int spread = same.Next() % 10;
  EXPECT_EQ(m.areaCarbonation[0], 10);
  EXPECT_EQ(m.carbonationReadings[0][0], 10 - spread);
  EXPECT_EQ(m.carbonationReadings[0][1], 10);
  EXPECT_EQ(m.carbonationReadings[0][2], 10 + spread);
  // The same mean again changes nothing and draws nothing.
  const MemberRecord before = m;
  ApplyTypedEntry(m, {0, EntryField::AreaCarbonation, 0, "2.5"}, random);
  EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
  EXPECT_EQ(random.Next(), same.Next());
}

TEST(TypedEntry, AnAreaOutsideTheMemberChangesNoArea) {
  MemberRecord m = ThreeAreas();
  m.areaCount = 0;  // shown and kept as one area
  RandomSource random;
  ApplyTypedEntry(m, {1, EntryField::CoreStrength, 0, "30"}, random);
  EXPECT_EQ(m.areaCount, 1);
  EXPECT_EQ(m.coreStrength[1], -1.0f);
}

TEST(EntryRules, FieldsAcceptOnlyWhatTheyHold) {
  struct Case {
    EntryField field;
    const char* text;
    bool accepted;
  } cases[] = {
      {EntryField::Reading, "", true},         {EntryField::Reading, "99", true},
      {EntryField::Reading, "100", false},     {EntryField::Reading, "4a", false},
      {EntryField::Measurement, "30.00", true}, {EntryField::Measurement, "30.01", false},
      {EntryField::CalcCarbonation, "2.25", true}, {EntryField::AreaCarbonation, "2.255", false},
      {EntryField::CoreStrength, "98.99", true}, {EntryField::CoreStrength, "99.5", false},
      {EntryField::CoreStrength, "-1", false},
  };
  for (const auto& c : cases) {
    const std::regex pattern(std::string(EntryPattern(c.field)));
    EXPECT_EQ(std::regex_match(c.text, pattern), c.accepted) << c.text;
    EXPECT_FALSE(EntryRange(c.field).empty());
  }
}

}  // namespace
}  // namespace korvane
