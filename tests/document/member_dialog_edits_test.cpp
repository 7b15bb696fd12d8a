// Batch add, apply to all, calibration, strength correction and standard choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "calc/strength_correction.h"
#include "document/apply_to_members.h"
#include "document/calibration_edit.h"
#include "document/member_adding.h"
#include "document/member_choices.h"
#include "document_test_files.h"

namespace korvane {
namespace {

using test::MemberName;
using test::NamedMember;

// Names join the prefix and the start number padded to three digits. Readings come from 36 ± 4.
// Carbonation comes from 1.0 mm less 0.5 to plus 0.5 mm, which is 2..6 quarters.
TEST(BatchAdd, NamesReadingsAndCarbonationAreas) {
  AppState state;
  RandomSource random(17);
  BatchAddParams p;
  p.prefixGbk = "KR";
  p.count = 3;
  p.areaCount = 10;
  p.startNumber = 1;
  p.reboundMid = 36;
  p.reboundDev = 4;
  p.carbonationMidMm = 1.0;
  p.carbonationLowMm = 0.5;
  p.carbonationHighMm = 0.5;
  p.randomCarbonation = 1;
  MemberRecord base = NamedMember("模板", 2);
  base.tableLookup = 1;  // the built-in national tables: no rule file needed
  auto made = GenerateBatch(base, p, random, state.calc);
  ASSERT_EQ(made.size(), 3u);
  const char* names[] = {"KR001", "KR002", "KR003"};
  for (int j = 0; j < 3; ++j) {
    const MemberRecord& m = made[j].record;
    EXPECT_EQ(MemberName(m), names[j]);
    EXPECT_EQ(FieldUtf8(m.shortName), names[j]);
    EXPECT_EQ(m.areaCount, 10);
    int measured = 0;
    for (int t = 0; t < 10; ++t) {
      for (int r = 0; r < 16; ++r) {
        EXPECT_GE(m.readings[t][r], 32);
        EXPECT_LE(m.readings[t][r], 40);
      }
      if (m.areaCarbonation[t] >= 0) {
        ++measured;
        for (int k = 0; k < 3; ++k) {
          EXPECT_GE(m.carbonationReadings[t][k], 2);
          EXPECT_LE(m.carbonationReadings[t][k], 6);
        }
      }
    }
    // With box 1 and ten areas, exactly three areas get carbonation, and the area shown in the
    // list is one of them.
    EXPECT_EQ(measured, 3) << j;
    EXPECT_GE(m.areaCarbonation[made[j].shownArea], 0);
    EXPECT_GT(m.meanStrength, 0.0f);  // evaluated
  }
}

// The cases show box 0 measuring every area, box 1 three areas and box 2 two. The one RandomSource
// runs on through all cases, so each case depends on those before it.
TEST(BatchAdd, RandomAreaBoxesNeedEnoughAreas) {
  AppState state;
  RandomSource random(2);
  struct Case {
    int areas, box, measured;
  } cases[] = {{3, 1, 3}, {3, 2, 2}, {2, 2, 2}, {6, 0, 6}, {6, 2, 2}, {4, 1, 3}};
  for (const Case& c : cases) {
    BatchAddParams p;
    p.count = 1;
    p.areaCount = c.areas;
    p.reboundMid = 40;
    p.carbonationMidMm = 2.0;
    p.randomCarbonation = c.box;
    // The base member has one area; p.areaCount decides how many areas the generated member gets.
    auto made = GenerateBatch(NamedMember("x", 1), p, random, state.calc);
    int measured = 0;
    for (int t = 0; t < c.areas; ++t) measured += made[0].record.areaCarbonation[t] >= 0;
    EXPECT_EQ(measured, c.measured) << c.areas << " areas, box " << c.box;
  }
}

// The largest int as mid, the smallest as deviation, a NaN mid, an infinite low and a -1e300 high
// must still give readings at most kMaxRandomReading and depths within 0..kMaxRandomDepthQuarters.
TEST(BatchAdd, ValuesNoBoxCouldHoldStayWithinTheRecord) {
  // The boxes are filled from the print settings file, which may hold anything.
  AppState state;
  RandomSource random(3);
  BatchAddParams p;
  p.count = 2;
  p.areaCount = 4;
  p.reboundMid = std::numeric_limits<int>::max();
  p.reboundDev = std::numeric_limits<int>::min();
  p.carbonationMidMm = std::numeric_limits<double>::quiet_NaN();
  p.carbonationLowMm = std::numeric_limits<double>::infinity();
  p.carbonationHighMm = -1e300;
  auto made = GenerateBatch(NamedMember("x", 1), p, random, state.calc);
  ASSERT_EQ(made.size(), 2u);
  for (const GeneratedMember& g : made) {
    for (int t = 0; t < 4; ++t) {
      for (uint8_t r : g.record.readings[t]) EXPECT_LE(r, kMaxRandomReading);
      for (int8_t q : g.record.carbonationReadings[t]) {
        EXPECT_GE(q, 0);
        EXPECT_LE(q, kMaxRandomDepthQuarters);
      }
    }
  }
  // Remembered carbonation stays finite: the NaN mid is stored as 0, the infinite low as 0 and the
  // -1e300 high as -4000.
  PrintConfig config{};
  RememberBatchParams(config, p, false, nullptr);
  EXPECT_EQ(config.batchCarbonationMid, 0);
  EXPECT_EQ(config.batchCarbonationLow, 0.0f);
  EXPECT_EQ(config.batchCarbonationHigh, -4000.0f);
}

// Carbonation millimetres are stored as quarters: 1.3 mm is 5.2, kept as 5 in the int mid, 0.6 mm
// comes out as 2.0 and 0.25 mm as 1.0. The true argument becomes batchLinked 1, and the last
// member is kept as the template.
TEST(BatchAdd, RemembersTheValuesForTheNextOpening) {
  PrintConfig config{};
  BatchAddParams p;
  p.count = 4;
  p.areaCount = 12;
  p.startNumber = 7;
  p.reboundMid = 38;
  p.reboundDev = 2;
  p.carbonationMidMm = 1.3;
  p.carbonationLowMm = 0.6;
  p.carbonationHighMm = 0.25;
  p.randomCarbonation = 2;
  MemberRecord last = NamedMember("KR010", 12);
  RememberBatchParams(config, p, true, &last);
  EXPECT_EQ(config.batchCount, 4);
  EXPECT_EQ(config.batchAreaCount, 12);
  EXPECT_EQ(config.batchStartNumber, 7);
  EXPECT_EQ(config.batchCarbonationMid, 5);
  EXPECT_FLOAT_EQ(config.batchCarbonationLow, 2.0f);
  EXPECT_FLOAT_EQ(config.batchCarbonationHigh, 1.0f);
  EXPECT_EQ(config.batchLinked, 1);
  EXPECT_EQ(config.batchRandomCarbonation, 2);
  EXPECT_EQ(MemberName(config.memberTemplate), "KR010");
}

// Floors clamp into -100..127, the top being the int8 limit; unparsed text gives 0.
TEST(AddMember, FloorTextIsClamped) {
  EXPECT_EQ(FloorFromText("12"), 12);
  EXPECT_EQ(FloorFromText("-101"), -100);
  EXPECT_EQ(FloorFromText("300"), 127);
  EXPECT_EQ(FloorFromText("abc"), 0);
}

// The estimate prints with one decimal and the deviation with two, so 25.04 shows as 25.0 and
// 1.234 as 1.23. A minimum below the lower bound 10.0 prints as "<10.0".
TEST(AddMember, StrengthConclusionFollowsTheCarbonationClass) {
  MemberRecord m = NamedMember("a", 10);  // every area measured alike: class 5
  m.estimatedStrength = 25.04f;
  m.stdDev = 1.234f;
  m.meanStrength = 27.0f;
  m.minStrength = 8.0f;
  EXPECT_EQ(StrengthConclusion(m, 10.0, 60.0),
            "推定值=25.0 (MPa), 标准差=1.23, 平均值=27.0 (MPa), 最小值=<10.0 (MPa)");
  for (int t = 0; t < 10; ++t) m.areaCarbonation[t] = -1;  // nothing measured: class 1
  EXPECT_EQ(StrengthConclusion(m, 10.0, 60.0),
            "推定值=--- (MPa), 标准差=---, 平均值=--- (MPa), 最小值=--- (MPa)");
}

// The mask picks floor and kind alone. Standard, angle and cast date keep NamedMember's 5, 4 and
// empty text, and member 1, outside the targets, keeps floor 0.
TEST(ApplyToMembers, CopiesOnlyTheChosenFieldsIntoTheTargets) {
  AppState state;
  std::vector<MemberRecord> members;
  for (const char* n : {"a", "b", "c"}) members.push_back(NamedMember(n, 5));
  state.document.ResetMembers(members);
  MemberRecord source = NamedMember("源", 5);
  // A non-empty cast date on the source makes any wrong copy show up on the targets.
  SetFieldGbk(source.castDate, "2020\xc4\xea");
  source.floor = 9;
  source.standard = 1;
  source.kind = 3;
  source.angle = 0;
  const int targets[] = {0, 2};
  ApplyToMembers(state, targets, source, kApplyFloor | kApplyKind);
  for (int i : {0, 2}) {
    const MemberRecord& m = state.document.members().ElementAt(i);
    EXPECT_EQ(m.floor, 9);
    EXPECT_EQ(m.kind, 3);
    EXPECT_EQ(m.standard, 5);
    EXPECT_EQ(m.angle, 4);
    EXPECT_EQ(FieldText(m.castDate), "");
  }
  EXPECT_EQ(state.document.members().ElementAt(1).floor, 0);
  EXPECT_TRUE(state.document.dataModified());
}

// Even with every field chosen, an empty target list leaves the document unmodified.
TEST(ApplyToMembers, NoTargetChangesNothing) {
  AppState state;
  state.document.ResetMembers({NamedMember("a", 5)});
  ApplyToMembers(state, {}, NamedMember("b", 5), kApplyAllFields);
  EXPECT_FALSE(state.document.dataModified());
}

// Typed readings are averaged with rounding, so 79, 80 and 80 give 80 rather than 79, and a typed
// mean overwrites all three readings. After and before rows are separate: row 3 after is (0 + 0 +
// 81) / 3 = 27, while row 3 before stays 0. Values clamp at 127.
TEST(Calibration, TypedReadingsGiveTheRoundedMeanAndATypedMeanSetsTheRow) {
  MemberRecord m = MakeEmptyMember();
  SetCalibrationReading(m, false, 0, 0, 79);
  SetCalibrationReading(m, false, 0, 1, 80);
  SetCalibrationReading(m, false, 0, 2, 80);
  EXPECT_EQ(m.calibBeforeMeans[0], 80);
  SetCalibrationMean(m, false, 0, 81);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.calibBeforeReadings[0][i], 81);
  SetCalibrationReading(m, true, 3, 2, 81);  // 0, 0, 81: 27
  EXPECT_EQ(m.calibAfterMeans[3], 27);
  EXPECT_EQ(m.calibBeforeMeans[3], 0);
  EXPECT_EQ(CalibrationValueFromText("300"), 127);
  EXPECT_EQ(CalibrationValueFromText(""), 0);
}

// Random fills put readings within 80 ± 2 in all four rows, before and after. Their means
// truncate, unlike typed ones: 79, 80 and 80 would give 79 here.
TEST(Calibration, RandomFillsAllRowsWithTruncatedMeans) {
  MemberRecord m = MakeEmptyMember();
  RandomSource random(1);
  random.SetClock([] { return 77u; });
  FillRandomCalibration(m, 80, 2, random);
  for (bool after : {false, true}) {
    for (int row = 0; row < 4; ++row) {
      const auto& r = after ? m.calibAfterReadings[row] : m.calibBeforeReadings[row];
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r[i], 78);
        EXPECT_LE(r[i], 82);
      }
      EXPECT_EQ((after ? m.calibAfterMeans : m.calibBeforeMeans)[row], (r[0] + r[1] + r[2]) / 3);
    }
  }
}

// A factor is accepted in 0.5..2.0 and an amount in -20..50, both ends included; each mode has its
// own refusal message.
TEST(StrengthCorrection, Limits) {
  struct Case {
    int mode;
    float value;
    bool accepted;
  } cases[] = {{kCorrectionFactor, 0.49f, false}, {kCorrectionFactor, 0.5f, true},
               {kCorrectionFactor, 2.0f, true},   {kCorrectionFactor, 2.01f, false},
               {kCorrectionAmount, -20.0f, true}, {kCorrectionAmount, -20.1f, false},
               {kCorrectionAmount, 50.0f, true},  {kCorrectionAmount, 50.1f, false}};
  for (const Case& c : cases) {
    auto refusal = CheckStrengthCorrection(c.mode, c.value);
    EXPECT_EQ(!refusal.has_value(), c.accepted) << c.mode << " " << c.value;
    if (refusal) {
      EXPECT_EQ(*refusal, c.mode == kCorrectionFactor ? kMsgFactorOutOfRange : kMsgAmountOutOfRange);
    }
  }
}

// A stored standard marks the document modified. SelectableStandard maps -1 and 40 to 5 and keeps
// 0.
TEST(StandardChoice, StoresAndEvaluates) {
  AppState state;
  state.document.ResetMembers({NamedMember("a", 5)});
  SetMemberStandard(state, 0, 12);
  EXPECT_EQ(state.document.members().ElementAt(0).standard, 12);
  EXPECT_TRUE(state.document.dataModified());
  SetMemberStandard(state, 0, 29);  // outside the catalogue: refused
  EXPECT_EQ(state.document.members().ElementAt(0).standard, 12);
  EXPECT_EQ(SelectableStandard(-1), 5);
  EXPECT_EQ(SelectableStandard(40), 5);
  EXPECT_EQ(SelectableStandard(0), 0);
}

}  // namespace
}  // namespace korvane
