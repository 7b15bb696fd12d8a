// What the record, calculation, summary and customer tables print for the values of a member.

#include <gtest/gtest.h>

#include <cctype>

#include "print/page_composer.h"
#include "print/print_test_support.h"
#include "records/gbk_text.h"

namespace korvane {
namespace {

using test::DefaultJob;
using test::DrawPage;
using test::SampleMember;
using test::TextsBetween;

constexpr int kTop = 210;   // frame top under the 8 mm header band
constexpr int kRow = 80;    // 8 mm rows

// Texts of a slot; the band starts a little above the slot, where the upper line of a
// two-line heading begins.
std::vector<std::string> Slot(const RecordingCanvas& page, int slot) {
  // Slot 0 covers y 200 to 280 and slot 1 covers 280 to 360, so each band begins 10 units above
  // its row.
  return TextsBetween(page, kTop + kRow * slot - 10, kTop + kRow * (slot + 1) - 10);
}

// One member, one area, the given tables; no summary, no header lines.
PageComposer OneAreaJob(const MemberRecord& m, bool record, bool calc) {
  // Starts from DefaultJob and changes only the table switches and the member list, so every other
  // setting the expectations rely on comes from DefaultJob.
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printRecordTable = record;
  job.config.printCalcTable = calc;
  job.members = {m};
  auto composer = PageComposer::Create(job);
  // gtest's ASSERT_* can only be used in a void function, so a failed Create is reported here and
  // value() is still called afterwards.
  EXPECT_TRUE(composer.ok());
  return std::move(composer).value();
}

// Carbonation is stored in quarter millimetres (4 prints 1.0, 6 prints 1.5, 8 prints 2.0), and 0
// or -1 print "--". Strength prints "<10.0" below 10.0, including 0 and -1, and ">60.0" above
// 60.0; both bounds themselves print plainly.
TEST(RecordTable, CarbonationAndStrengthTexts) {
  struct Case {
    int8_t carbonation;
    float strength;
    const char* carbonationText;
    const char* strengthText;
  } cases[] = {{0, 9.95f, "--", "<10.0"}, {-1, 10.0f, "--", "10.0"}, {8, 35.26f, "2.0", "35.3"},
               {6, 0.0f, "1.5", "<10.0"},  {4, -1.0f, "1.0", "<10.0"}, {4, 60.0f, "1.0", "60.0"},
               {4, 61.1f, "1.0", ">60.0"}};
  for (const auto& c : cases) {
    MemberRecord m = SampleMember("梁", 1);
    // Only reading 2 changes; reading 1 keeps the sample's value of 4 quarters.
    m.carbonationReadings[0][1] = c.carbonation;
    m.areaCarbonation[0] = c.carbonation;
    m.areaStrength[0] = c.strength;
    // 36.25 is exact in binary, so the "36.2" checked below comes from printf rounding the tie,
    // not from a float error.
    m.meanRebound[0] = 36.25f;
    RecordingCanvas page = DrawPage(OneAreaJob(m, true, false), 1);
    auto heading = Slot(page, 0);
    // The 28 heading texts are counted before any index is read, so a layout change fails here
    // rather than reading the wrong entry.
    ASSERT_EQ(heading.size(), 1u + 16 + 2 * 4 + 1 + 2);
    EXPECT_EQ(heading[17], "碳化1");
    EXPECT_EQ(heading[18], "mm");
    auto row = Slot(page, 1);
    // Row indexes: 0 is the area number, 1 to 16 are the readings, 17 and 18 are carbonation
    // readings, 20 is the area carbonation, 21 is the mean rebound and 22 is the strength.
    ASSERT_EQ(row.size(), 23u);
    EXPECT_EQ(row[0], "1");
    EXPECT_EQ(row[1], "30");
    EXPECT_EQ(row[16], "45");
    EXPECT_EQ(row[17], "1.0");                // reading 1: 4 quarters
    EXPECT_EQ(row[18], c.carbonationText);    // reading 2
    EXPECT_EQ(row[20], c.carbonationText);    // area carbonation
    EXPECT_EQ(row[21], "36.2");               // %0.1f of the stored float
    EXPECT_EQ(row[22], c.strengthText);
  }
}

// -1 in the mean and standard deviation prints "---", while 9.9 and 10.0 fall on either side of
// the "<10.0" bound.
TEST(CalculationTable, ResultLinesAndAreaRows) {
  MemberRecord m = SampleMember("柱", 2);
  m.meanStrength = -1;
  m.stdDev = -1;
  m.minStrength = 9.9f;
  m.estimatedStrength = 10.0f;
  m.angleCorrection[0] = -2.5f;
  m.surfaceCorrection[0] = 1.2f;
  m.areaCarbonation[0] = 0;   // 0.0 here, "--" in the record table
  m.areaCarbonation[1] = -1;
  m.convertedStrength[0] = 9.99f;
  m.pumpedCorrection[0] = 0.5f;
  RecordingCanvas page = DrawPage(OneAreaJob(m, false, true), 1);
  EXPECT_EQ(Slot(page, 0), (std::vector<std::string>{"强度换算平均值：---", "强度换算标准差：---"}));
  EXPECT_EQ(Slot(page, 1), (std::vector<std::string>{"强度换算最小值：<10.0 MPa", "构件强度推定值：10.0 MPa"}));
  EXPECT_EQ(Slot(page, 2).front(), "测区");
  EXPECT_EQ(Slot(page, 3).back(), "强度换算值");
  EXPECT_EQ(Slot(page, 4),
            (std::vector<std::string>{" ", " ", " ", " ", " ", " ", "mm", "MPa", "MPa", "MPa"}));
  // The corrections add up in the row: 35.0 plus -2.5 gives 32.5, and plus 1.2 gives 33.7. A
  // converted 9.99 still prints "<10.0".
  EXPECT_EQ(Slot(page, 5), (std::vector<std::string>{"1", "35.0", "-2.5", "32.5", "1.2", "33.7", "0.0",
                                                     "<10.0", "0.5", "25.0"}));
  EXPECT_EQ(Slot(page, 6)[6], "--");

  // A mean of 0 prints "0.0 MPa", so only negative values mean "no value". The deviation takes two
  // decimals: 2.345f is stored as a little above 2.345 and prints 2.35.
  m.meanStrength = 0;
  m.stdDev = 2.345f;
  page = DrawPage(OneAreaJob(m, false, true), 1);
  EXPECT_EQ(Slot(page, 0), (std::vector<std::string>{"强度换算平均值：0.0 MPa", "强度换算标准差：2.35 MPa"}));
}

// Codes are laid out two to a slot. Code 40 prints nothing, so the fourth slot holds a single
// pair.
TEST(HeaderFields, MemberFieldValuesAndCodesAboveSeventeen) {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printCalcTable = 0;
  const uint8_t codes[] = {10, 11, 12, 13, 14, 16, 17, 40};
  job.config.memberFieldCount = sizeof codes;
  std::copy(std::begin(codes), std::end(codes), job.config.memberFields);
  (void)SetFieldUtf8(job.staff.slot[0], "张三");
  // The person number is printed for the staff name 张三 by way of this person entry with the same
  // name.
  PersonRecord person{};
  (void)SetFieldUtf8(person.name, "张三");
  (void)SetFieldUtf8(person.personNo, "SG-0042");
  job.people = {person};
  (void)SetFieldUtf8(job.project.temperature, "21");
  (void)SetFieldUtf8(job.project.humidity, "60");
  MemberRecord m = SampleMember("板", 3);
  // Calibration index 2 prints as 80, the same value CalibrationValue(2) gives in the records
  // tests.
  m.calibAfter = 2;
  m.floor = 7;
  job.members = {m};
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok());
  RecordingCanvas page = DrawPage(*composer, 1);
  EXPECT_EQ(Slot(page, 0), (std::vector<std::string>{"检测人员", "张三", "上岗证号", "SG-0042"}));
  EXPECT_EQ(Slot(page, 1), (std::vector<std::string>{"环境温度", "21℃", "相对湿度", "60%"}));
  EXPECT_EQ(Slot(page, 2), (std::vector<std::string>{"率定值", "80", "碳化仪编号", "7"}));
  EXPECT_EQ(Slot(page, 3), (std::vector<std::string>{"设计强度", "C30"}));  // code 40: nothing
}

// Summary with S = 3 common lines and 25 rows a page: the first page holds 20 members.
PrintJob SummaryJob(int members) {
  PrintJob job = DefaultJob();
  job.config.marginBottom = 81;
  job.config.printRecordTable = 0;
  job.config.printCalcTable = 0;
  job.config.commonFieldCount = 6;
  // Six codes fill three lines of two fields each; code 99 adds no text.
  const uint8_t codes[] = {0, 16, 17, 9, 3, 99};
  std::copy(std::begin(codes), std::end(codes), job.config.commonFields);
  for (int i = 0; i < members; ++i) job.members.push_back(SampleMember("M" + std::to_string(i + 1), 10));
  return job;
}

// Counts texts that start with 'M' and a digit, so member names count but "MPa" and the Chinese
// headings do not. The cast keeps isdigit defined for bytes above 0x7F.
int MemberRowsOn(const RecordingCanvas& page) {
  int n = 0;
  for (const auto& c : page.Texts())
    if (c.text.size() > 1 && c.text[0] == 'M' && std::isdigit(static_cast<unsigned char>(c.text[1]))) ++n;
  return n;
}

TEST(SummaryTable, TwentyThenTwentyThreeThenTwo) {
  auto composer = PageComposer::Create(SummaryJob(45));
  ASSERT_TRUE(composer.ok());
  EXPECT_EQ(composer->rowsPerPage(), 25);
  EXPECT_EQ(composer->firstSummaryRows(), 20);
  ASSERT_EQ(composer->PageCount(), 3);  // the members print no tables
  EXPECT_EQ(MemberRowsOn(DrawPage(*composer, 1)), 20);
  EXPECT_EQ(MemberRowsOn(DrawPage(*composer, 2)), 23);
  RecordingCanvas last = DrawPage(*composer, 3);
  EXPECT_EQ(MemberRowsOn(last), 2);
  // The heading takes slots 0 and 1 on continuation pages, so the last page's first member, M44,
  // is in slot 2.
  EXPECT_EQ(Slot(last, 2).front(), "M44");
  EXPECT_EQ(Slot(last, 0).front(), "构件名称");  // the heading repeats
}

// Member values show the absent and boundary cases: -1 prints "---", a carbonation of 0 prints
// "0.0", and maxStrength10 is in tenths, so 100 prints "10.0" and 99 prints "<10.0". An empty
// project value prints no text, as with 检测单位 and 施工单位.
TEST(SummaryTable, CommonHeaderAndMemberValues) {
  PrintJob job = SummaryJob(2);
  (void)SetFieldUtf8(job.project.projectName, "示范楼");
  (void)SetFieldUtf8(job.project.floorArea, "1200");
  job.basisIndex = 1;
  job.members[0].meanCarbonation = -1;
  job.members[0].maxStrength10 = 100;
  job.members[0].stdDev = -1;
  job.members[1].meanCarbonation = 0;
  job.members[1].maxStrength10 = 99;
  job.members[1].minStrength = 9.5f;
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok());
  RecordingCanvas page = DrawPage(*composer, 1);
  EXPECT_EQ(Slot(page, 0), (std::vector<std::string>{"工程名称", "示范楼", "工程面积", "1200"}));
  EXPECT_EQ(Slot(page, 1), (std::vector<std::string>{"推定依据", "GB/T 50344-2004", "检测单位"}));
  EXPECT_EQ(Slot(page, 2), (std::vector<std::string>{"施工单位"}));  // code 99: nothing
  // On page 1 the three common lines and the two heading rows take slots 0 to 4, so members start
  // at slot 5.
  EXPECT_EQ(Slot(page, 5), (std::vector<std::string>{"M1", "---", "C30", "25.0", "---", "24.0", "10.0", "22.5"}));
  EXPECT_EQ(Slot(page, 6), (std::vector<std::string>{"M2", "0.0", "C30", "25.0", "1.50", "<10.0", "<10.0", "22.5"}));
}

// With no members the page still draws the common header and the empty grid, which adds up to 41
// lines.
TEST(SummaryTable, WithoutMembersShowsTheHeaderAndAnEmptyGrid) {
  auto composer = PageComposer::Create(SummaryJob(0));
  ASSERT_TRUE(composer.ok());
  ASSERT_EQ(composer->PageCount(), 1);
  RecordingCanvas page = DrawPage(*composer, 1);
  EXPECT_EQ(MemberRowsOn(page), 0);
  EXPECT_EQ(page.Lines().size(), 2u + 4 + 5 + 9 + 21);  // band rules, 4 + 5 header rules, grid
}

TEST(CustomerLayout, TwentySevenRowsUnderTheTitleAndTheCalibrationTableWhole) {
  PrintJob job = DefaultJob();
  job.config.printFormat = 1;
  job.config.printCalibration = 1;
  job.config.marginBottom = 81;
  MemberRecord m = SampleMember("墙1", 10);
  m.pumped = 1;
  m.moisture = 1;
  m.angleCorrection[0] = -1.5f;
  job.members = {m};
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok());
  // 27 rows are the 19 record and result rows plus the 8 calibration rows; with 22 rows a page
  // this makes two pages.
  EXPECT_EQ(composer->MemberRowTotal(0), 27);
  EXPECT_EQ(composer->rowsPerPage(), 22);  // 18 mm for the title band
  ASSERT_EQ(composer->PageCount(), 2);
  for (int p = 1; p <= 2; ++p) {
    RecordingCanvas page = DrawPage(*composer, p);
    // The bold title is repeated at the top of each page of the member.
    const CanvasCall* title = page.FindText("回弹法检测混凝土抗压强度原始记录");
    ASSERT_NE(title, nullptr) << p;
    EXPECT_EQ(title->font.weight, 700);
    EXPECT_EQ(title->y1, 210 + 90 - 32);
  }
  RecordingCanvas first = DrawPage(*composer, 1);
  // Slots here start 180 units below the frame top, under the title band.
  const int top = 210 + 180;
  auto slot = [&](int s) { return TextsBetween(first, top + 80 * s, top + 80 * (s + 1)); };
  // pumped = 1 prints 泵送 and moisture = 1 prints 潮湿 beside 光洁.
  EXPECT_EQ(slot(2), (std::vector<std::string>{"构件名称", "墙1", "混凝土", "泵送", "平均碳化", "1.0 mm"}));
  EXPECT_EQ(slot(4), (std::vector<std::string>{"测面情况", "潮湿 光洁", "仪器型号", "仪器编号"}));
  EXPECT_EQ(slot(6).back(), "强度");
  auto area = slot(7);
  ASSERT_EQ(area.size(), 23u);
  // The last six texts combine record and calculation columns: 35.0 + (-1.5) + 0.0 gives the
  // corrected 33.5.
  EXPECT_EQ(std::vector<std::string>(area.begin() + 17, area.end()),
            (std::vector<std::string>{"1.0", "35.0", "-1.5", "0.0", "33.5", "25.0"}));
  EXPECT_EQ(slot(17).front(), "强度换算平均值：25.0 MPa");
  // The calibration table (rows 20-27) does not fit below the results of page 1: it starts
  // page 2 whole, below the member's name, with its empty row, title, 使用前/使用后, heading
  // and four directions.
  EXPECT_TRUE(slot(19).empty());
  EXPECT_FALSE(first.HasText("附：率定表"));
  RecordingCanvas second = DrawPage(*composer, 2);
  auto secondSlot = [&](int s) { return TextsBetween(second, top + 80 * s, top + 80 * (s + 1)); };
  EXPECT_EQ(secondSlot(0), (std::vector<std::string>{"构件名称", "墙1（续）"}));
  EXPECT_EQ(secondSlot(1), std::vector<std::string>{});
  EXPECT_EQ(secondSlot(2), std::vector<std::string>{"附：率定表"});
  EXPECT_EQ(secondSlot(3), (std::vector<std::string>{"使用前", "使用后"}));
  ASSERT_FALSE(secondSlot(4).empty());
  EXPECT_EQ(secondSlot(4).front(), "角度");
  ASSERT_FALSE(secondSlot(8).empty());
  EXPECT_EQ(secondSlot(8).front(), "270");
}

// With the record table off, the 8 calibration rows start at the frame top with no title band and
// no leading empty row, so Slot() with kTop applies.
TEST(CustomerLayout, CalibrationAloneStartsWithItsTitle) {
  PrintJob job = DefaultJob();
  job.config.printFormat = 1;
  job.config.printRecordTable = 0;
  job.config.printCalibration = 1;
  job.members = {SampleMember("墙1", 10)};
  auto composer = PageComposer::Create(job);
  ASSERT_TRUE(composer.ok());
  EXPECT_EQ(composer->MemberRowTotal(0), 8);
  RecordingCanvas page = DrawPage(*composer, 1);
  EXPECT_FALSE(page.HasText("回弹法检测混凝土抗压强度原始记录"));
  EXPECT_EQ(Slot(page, 0), (std::vector<std::string>{"附：率定表"}));
}

}  // namespace
}  // namespace korvane
