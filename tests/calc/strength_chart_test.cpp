/*
 * Checks the numbers behind two charts. MemberChartNumbers turns one evaluated member into a bar
 * per area plus captioned lines for the mean, the estimate and the design grade, and sets an axis
 * top. BatchChartNumbers pools the area strengths of the ticked members into histogram classes, a
 * fitted normal curve and the batch lines, with a note on what could not be drawn. The helpers
 * fill MemberRecord fields by hand, so each case sets only what the charts read. The batch
 * expectations are recomputed in the test from the same input values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "calc/strength_chart.h"

namespace korvane {
namespace {

// A member as evaluated: its final area strengths and stored results, every area measured
// for carbonation (so its strengths may be reported).
MemberRecord Evaluated(const std::vector<float>& strengths, float mean, float estimated,
                       const char* grade = "C30", int standard = 5) {
  // Starts from MakeEmptyMember so fields the helper leaves alone keep their empty values.
  MemberRecord m = MakeEmptyMember();
  std::strcpy(m.name, "KL1");
  std::memcpy(m.designGrade, grade, std::strlen(grade));
  m.standard = static_cast<int8_t>(standard);
  m.areaCount = static_cast<uint8_t>(strengths.size());
  for (std::size_t i = 0; i < strengths.size(); ++i) {
    m.areaStrength[i] = strengths[i];
    // A depth of 4 marks the area as measured for carbonation, and nonzero readings mark it as
    // read. Cases below change these to show what happens when either is missing.
    m.areaCarbonation[i] = 4;
    for (auto& reading : m.readings[i]) reading = 36;
  }
  m.meanStrength = mean;
  m.estimatedStrength = estimated;
  return m;
}

struct ExpectedBar {
  std::string label;
  ChartRange range;
  double height;
};

// One member case. lineValues runs parallel to lines, so the two lists must have the same length
// and order.
struct MemberCase {
  const char* what;
  MemberRecord member;
  double low, high;
  std::vector<ExpectedBar> bars;
  std::vector<std::pair<ChartLine::Kind, std::string>> lines;  // kind and caption, in order
  std::vector<double> lineValues;
  double axisMax;
};

// Every expected axis top here equals the largest bar height or line value times 1.1, rounded up
// to a multiple of 5. For example, 35.0 becomes 38.5, which rounds up to 40, and 65.0 becomes
// 71.5, which rounds up to 75. A mean stored as -1 gives no Mean line. A grade line's value is the
// number in the grade, 30 for C30. An out-of-range estimate is captioned at the range edge, as
// <10.0 with value 10.0.
TEST(MemberChartNumbers, BarsLinesAndAxisFollowTheMember) {
  using K = ChartLine::Kind;
  // Area 1, not measured, keeps its bar, while area 2's depth of -2 leaves it barless. Neither a
  // Mean nor an Estimated line is drawn, although the record stores 30.5 and 29.0.
  MemberRecord unreportable = Evaluated({30.0f, 31.0f}, 30.5f, 29.0f);
  unreportable.areaCarbonation[0] = -1;  // not measured
  unreportable.areaCarbonation[1] = -2;  // neither a depth nor "not measured"
  // A new member: one area, nothing read; its stored results are the zeros of no readings.
  MemberRecord unread = Evaluated({0.0f}, 0.0f, 0.0f);
  // All-zero readings make the area count as unread even though it has a carbonation depth.
  for (auto& reading : unread.readings[0]) reading = 0;
  // Readings in the first area only.
  MemberRecord partly = Evaluated({30.0f, 0.0f}, 30.0f, 30.0f);
  for (auto& reading : partly.readings[1]) reading = 0;
  const MemberCase cases[] = {
      {"in range",
       Evaluated({32.5f, 28.1f, 35.0f}, 31.9f, 28.1f),
       10.0, 60.0,
       {{"32.5", ChartRange::In, 32.5}, {"28.1", ChartRange::In, 28.1}, {"35.0", ChartRange::In, 35.0}},
       {{K::Mean, "平均值 31.9"}, {K::Estimated, "推定值 28.1"}, {K::Grade, "设计等级 C30"}},
       {31.9, 28.1, 30.0},
       40.0},
      {"an area below the range: stopped at its edge, no mean",
       Evaluated({8.2f, 25.0f}, -1.0f, 8.2f, "C25"),
       10.0, 60.0,
       {{"<10.0", ChartRange::Below, 10.0}, {"25.0", ChartRange::In, 25.0}},
       {{K::Estimated, "推定值 <10.0"}, {K::Grade, "设计等级 C25"}},
       {10.0, 25.0},
       30.0},
      {"an area above the range",
       Evaluated({61.3f, 45.0f}, -1.0f, 45.0f, "C50"),
       10.0, 60.0,
       {{">60.0", ChartRange::Above, 60.0}, {"45.0", ChartRange::In, 45.0}},
       {{K::Estimated, "推定值 45.0"}, {K::Grade, "设计等级 C50"}},
       {45.0, 50.0},
       70.0},
      {"a standard whose range reaches 70",
       Evaluated({65.0f}, 65.0f, 65.0f, "C60"),
       10.0, 70.0,
       {{"65.0", ChartRange::In, 65.0}},
       {{K::Mean, "平均值 65.0"}, {K::Estimated, "推定值 65.0"}, {K::Grade, "设计等级 C60"}},
       {65.0, 65.0, 60.0},
       75.0},
      {"the long-age standards show two decimals; no grade without a number",
       Evaluated({32.46f, 30.0f}, 31.2f, 30.0f, "C--", 3),
       10.0, 60.0,
       {{"32.46", ChartRange::In, 32.46}, {"30.00", ChartRange::In, 30.0}},
       {{K::Mean, "平均值 31.2"}, {K::Estimated, "推定值 30.0"}},
       {31.2, 30.0},
       40.0},
      {"carbonation data that fail the rules: no strengths to report",
       unreportable,
       10.0, 60.0,
       {{"30.0", ChartRange::In, 30.0}, {"--", ChartRange::None, 0.0}},
       {{K::Grade, "设计等级 C30"}},
       {30.0},
       35.0},
      {"a member without readings: no bar, no strengths",
       unread,
       10.0, 60.0,
       {{"--", ChartRange::None, 0.0}},
       {{K::Grade, "设计等级 C30"}},
       {30.0},
       35.0},
      {"an area without readings has no bar",
       partly,
       10.0, 60.0,
       {{"30.0", ChartRange::In, 30.0}, {"--", ChartRange::None, 0.0}},
       {{K::Mean, "平均值 30.0"}, {K::Estimated, "推定值 30.0"}, {K::Grade, "设计等级 C30"}},
       {30.0, 30.0, 30.0},
       35.0},
  };
  // SCOPED_TRACE tags each failure with the case's description. Bars are numbered by area from 1.
  for (const MemberCase& c : cases) {
    SCOPED_TRACE(c.what);
    const MemberChartData data = MemberChartNumbers(c.member, c.low, c.high);
    EXPECT_EQ(data.title, "KL1");
    ASSERT_EQ(data.bars.size(), c.bars.size());
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      EXPECT_EQ(data.bars[i].area, static_cast<int>(i) + 1);
      EXPECT_EQ(data.bars[i].label, c.bars[i].label);
      EXPECT_EQ(data.bars[i].range, c.bars[i].range);
      EXPECT_NEAR(data.bars[i].height, c.bars[i].height, 1e-5);
    }
    ASSERT_EQ(data.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(data.lines[i].kind, c.lines[i].first);
      EXPECT_EQ(data.lines[i].caption, c.lines[i].second);
      EXPECT_NEAR(data.lines[i].value, c.lineValues[i], 1e-5);
    }
    EXPECT_DOUBLE_EQ(data.axisMax, c.axisMax);
  }
}

// A member whose areas convert to these strengths, without cores (no batch correction).
MemberRecord Converted(const std::vector<float>& strengths, const char* grade = "C30") {
  // A coreStrength of -1 marks each area as having no core. The same strengths go into
  // convertedStrength and the area strengths that Evaluated sets.
  MemberRecord m = Evaluated(strengths, 0.0f, 0.0f, grade);
  for (std::size_t i = 0; i < strengths.size(); ++i) {
    m.convertedStrength[i] = strengths[i];
    m.coreStrength[i] = -1.0f;
  }
  return m;
}

// Ticks the first n members by their indexes.
std::vector<int> FirstN(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(i);
  return v;
}

// The eleventh member (50.0, 50.0) is outside FirstN(10), so none of its values appear in the
// counts, the bins or the lines.
TEST(BatchChartNumbers, HistogramCurveAndLinesOfTheTickedMembers) {
  // Ten members, two areas each: the first three members hold the spread, the rest 30.0 and 31.0.
  std::vector<MemberRecord> members = {Converted({21.0f, 22.4f}), Converted({25.0f, 25.1f}),
                                       Converted({27.9f, 36.0f})};
  for (int i = 3; i < 10; ++i) members.push_back(Converted({30.0f, 31.0f}));
  members.push_back(Converted({50.0f, 50.0f}));  // not ticked
  // The twenty area values of the ten ticked members. They sum to 584.4, giving a mean of 29.22,
  // which rounds to 29.2.
  const std::vector<double> values = {21.0, 22.4, 25.0, 25.1, 27.9, 36.0, 30, 31, 30, 31, 30, 31,
                                      30, 31, 30, 31, 30, 31, 30, 31};
  double sum = 0.0;
  for (double v : values) sum += v;
  const double mean = sum / values.size();
  double squares = 0.0;
  for (double v : values) squares += (v - mean) * (v - mean);
  // Sample deviation, dividing by n - 1 = 19; it comes to about 3.426, which rounds to 3.43.
  const double sd = std::sqrt(squares / (values.size() - 1));

  const BatchChartData data = BatchChartNumbers(members, FirstN(10), BatchSettings{});
  EXPECT_EQ(data.memberCount, 10);
  EXPECT_EQ(data.areaCount, 20);
  // 20 values from 21.0 to 36.0: Sturges gives 6 classes, 2.5 MPa wide, from 20.0.
  EXPECT_DOUBLE_EQ(data.binWidth, 2.5);
  // A class includes its lower edge: 25.0 counts in 25.0-27.5, and the fourteen values of 30 and
  // 31 all land in 30.0-32.5. Starting at 20.0 in steps of 2.5, 36.0 needs a seventh class,
  // 35.0-37.5.
  const std::vector<std::pair<std::string, int>> bins = {
      {"20.0-22.5", 2}, {"22.5-25.0", 0}, {"25.0-27.5", 2}, {"27.5-30.0", 1},
      {"30.0-32.5", 14}, {"32.5-35.0", 0}, {"35.0-37.5", 1}};
  ASSERT_EQ(data.bins.size(), bins.size());
  for (std::size_t k = 0; k < bins.size(); ++k) {
    EXPECT_EQ(data.bins[k].label, bins[k].first);
    EXPECT_EQ(data.bins[k].count, bins[k].second) << bins[k].first;
    EXPECT_EQ(data.bins[k].range, ChartRange::In);
  }
  const ChartLine* meanLine = data.Find(ChartLine::Kind::Mean);
  ASSERT_NE(meanLine, nullptr);
  EXPECT_NEAR(meanLine->value, std::round(mean * 10) / 10, 1e-9);
  const ChartLine* estimate = data.Find(ChartLine::Kind::Estimated);
  ASSERT_NE(estimate, nullptr);
  const double roundedSd = std::round(sd * 100) / 100;
  // The mean rounded to one decimal minus 1.645 times the deviation rounded to two decimals, then
  // rounded again to one decimal. That is 29.2 - 1.645 × 3.43 = 23.558, which rounds to 23.6.
  EXPECT_NEAR(estimate->value, std::round((std::round(mean * 10) / 10 - 1.645 * roundedSd) * 10) / 10, 1e-9);
  ASSERT_NE(data.Find(ChartLine::Kind::Grade), nullptr);
  EXPECT_EQ(data.Find(ChartLine::Kind::Grade)->caption, "设计等级 C30");
  EXPECT_TRUE(data.note.empty()) << data.note;

  // The curve: N · width · φ at the mean is its peak, the axis reaches three deviations out.
  ASSERT_EQ(data.curve.size(), static_cast<std::size_t>(kCurvePoints));
  EXPECT_LE(data.xMin, meanLine->value - 3 * roundedSd);
  EXPECT_GE(data.xMax, meanLine->value + 3 * roundedSd);
  double peak = 0.0;
  for (const CurvePoint& p : data.curve) {
    const double z = (p.x - meanLine->value) / roundedSd;
    // The height of 20 areas × 2.5 MPa times the normal density. Its peak is about 50 / (3.43 ×
    // 2.507), or roughly 5.8.
    EXPECT_NEAR(p.y, 20 * 2.5 * std::exp(-z * z / 2) / (roundedSd * std::sqrt(2 * std::numbers::pi)), 1e-9);
    peak = std::max(peak, p.y);
  }
  // countMax holds the tallest class count.
  EXPECT_EQ(data.countMax, 14);  // the highest class stands above the curve's peak
  EXPECT_LT(peak, 14.0);
}

// The 10.0 and 60.0 edges equal the range the catalogue test expects for standard 5, the standard
// Evaluated gives these members. The values 8.0 and 61.0 each get a class outside the range, which
// leaves 30, 31 and 32 in range.
TEST(BatchChartNumbers, OutOfRangeSmallAndMixedBatches) {
  {
    SCOPED_TRACE("an area below the range: a class of its own, no mean, no curve");
    std::vector<MemberRecord> members = {Converted({8.0f, 30.0f, 31.0f}), Converted({61.0f, 32.0f})};
    const BatchChartData data = BatchChartNumbers(members, FirstN(2), BatchSettings{});
    ASSERT_GE(data.bins.size(), 3u);
    EXPECT_EQ(data.bins.front().label, "<10.0");
    EXPECT_EQ(data.bins.front().range, ChartRange::Below);
    EXPECT_EQ(data.bins.front().count, 1);
    EXPECT_DOUBLE_EQ(data.bins.front().to, 10.0);
    EXPECT_EQ(data.bins.back().label, ">60.0");
    EXPECT_EQ(data.bins.back().count, 1);
    EXPECT_DOUBLE_EQ(data.bins.back().from, 60.0);
    int inRange = 0;
    for (const HistogramBin& bin : data.bins) inRange += bin.range == ChartRange::In ? bin.count : 0;
    EXPECT_EQ(inRange, 3);
    EXPECT_EQ(data.Find(ChartLine::Kind::Mean), nullptr);
    EXPECT_EQ(data.Find(ChartLine::Kind::Estimated), nullptr);
    EXPECT_TRUE(data.curve.empty());
    EXPECT_NE(data.note.find("超出换算范围"), std::string::npos) << data.note;
    EXPECT_NE(data.note.find("构件数2个，少于按批检测的10个"), std::string::npos) << data.note;
  }
  {
    // A single value has no deviation, so there is no curve, but the Mean and Grade lines remain.
    // Adding a C35 member gives two values, enough for a curve, but the mixed grades remove the
    // grade line.
    SCOPED_TRACE("a single area: no deviation, no curve; mixed grades: no grade line");
    std::vector<MemberRecord> members = {Converted({30.0f}, "C30")};
    BatchChartData data = BatchChartNumbers(members, FirstN(1), BatchSettings{});
    ASSERT_EQ(data.bins.size(), 1u);
    EXPECT_EQ(data.bins[0].count, 1);
    EXPECT_TRUE(data.curve.empty());
    ASSERT_NE(data.Find(ChartLine::Kind::Mean), nullptr);
    EXPECT_DOUBLE_EQ(data.Find(ChartLine::Kind::Mean)->value, 30.0);
    EXPECT_NE(data.Find(ChartLine::Kind::Grade), nullptr);
    members.push_back(Converted({32.0f}, "C35"));
    data = BatchChartNumbers(members, FirstN(2), BatchSettings{});
    EXPECT_EQ(data.Find(ChartLine::Kind::Grade), nullptr);
    EXPECT_EQ(data.curve.size(), static_cast<std::size_t>(kCurvePoints));
  }
  {
    SCOPED_TRACE("an interval basis: the two limits instead of the estimate");
    std::vector<MemberRecord> members = {Converted({28.0f, 30.0f, 32.0f, 31.0f, 29.0f, 27.5f, 33.0f, 30.5f, 29.5f, 31.5f})};
    // Settings whose first field is 1 replace the Estimated line with Upper and Lower lines, the
    // upper never below the lower.
    const BatchChartData data = BatchChartNumbers(members, FirstN(1), BatchSettings{1, 0, 0});
    EXPECT_EQ(data.Find(ChartLine::Kind::Estimated), nullptr);
    ASSERT_NE(data.Find(ChartLine::Kind::Upper), nullptr);
    ASSERT_NE(data.Find(ChartLine::Kind::Lower), nullptr);
    EXPECT_GE(data.Find(ChartLine::Kind::Upper)->value, data.Find(ChartLine::Kind::Lower)->value);
  }
  {
    SCOPED_TRACE("nothing ticked");
    std::vector<MemberRecord> members = {Converted({30.0f})};
    // With an empty tick list there are no bins and the member count is zero, even though members
    // is not empty.
    const BatchChartData data = BatchChartNumbers(members, {}, BatchSettings{});
    EXPECT_TRUE(data.bins.empty());
    EXPECT_EQ(data.memberCount, 0);
  }
}

}  // namespace
}  // namespace korvane
