// The spreadsheet formats: member blocks, cell addresses and the texts of the cells.

#include <gtest/gtest.h>

#include "report/make_report.h"
#include "report/report_test_support.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using SpreadsheetFormats = test::ReportTest;

TEST_F(SpreadsheetFormats, Format25CopiesTheBlockForEachFurtherMember) {
  fx.members.Add(test::ResultMember("KL1", 10));
  MemberRecord second = test::ResultMember("KL2", 10);
  second.readings[3][0] = 0;  // area 4 not measured
  second.minStrength = 9.0f;
  fx.members.Add(second);
  fx.members.Add(test::ResultMember("KL3", 10));
  test::Xlsx x;
  Make(25, fx.Input({0, 1, 2}), x);
  EXPECT_EQ(x.Value("A1"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("A30"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("A59"), "回弹法检测混凝土抗压强度原始记录");
  EXPECT_EQ(x.Value("C4"), "KL1");
  EXPECT_EQ(x.Value("C33"), "KL2");
  EXPECT_EQ(x.Value("C62"), "KL3");
  EXPECT_EQ(x.Value("O5"), "18℃");
  EXPECT_EQ(x.Value("O7"), "80");
  EXPECT_EQ(x.Value("B10"), "30");
  EXPECT_EQ(x.Value("X10"), "1.50");
  EXPECT_EQ(x.Value("Z10"), "20.0");
  EXPECT_EQ(x.Value("Y10"), "1.50");
  EXPECT_EQ(x.Value("G20"), "33.4");
  EXPECT_EQ(x.Value("T20"), "2.25");
  // The area whose first reading is 0: no conversion strength, no carbonation cells.
  EXPECT_FALSE(x.Has("Z42"));
  EXPECT_FALSE(x.Has("U42"));
  EXPECT_FALSE(x.Has("X42"));
  EXPECT_TRUE(x.Has("Z41"));
  EXPECT_EQ(x.Value("G50"), "<10.0");
}

TEST_F(SpreadsheetFormats, Format33ShowsTheUpperLimitInsteadOfTheEstimate) {
  MemberRecord m = test::ResultMember("LB1", 5);
  m.estimatedStrength = 63.2f;
  m.pumpedCorrection[0] = 1.5f;
  fx.members.Add(m);
  test::Xlsx x;
  Make(33, fx.Input({0}), x);
  EXPECT_EQ(x.Value("J34"), ">60.0");
  EXPECT_EQ(x.Value("C5"), "SY-9");
  EXPECT_EQ(x.Value("Z5"), "C30");
  EXPECT_TRUE(x.IsNumber("V12"));  // mean rebound as a number
  EXPECT_EQ(x.Value("J31"), "1.5");
  EXPECT_EQ(x.Value("J32"), "21.5");
  EXPECT_EQ(x.Value("V30"), "24.0");  // conversion strength of area 5
}

TEST_F(SpreadsheetFormats, Format34PutsTheSecondAreaInColumnH) {
  MemberRecord m = test::ResultMember("KZ1", 10);
  m.areaCarbonation[1] = -1;
  fx.members.Add(m);
  fx.members.Add(test::ResultMember("KZ2", 10));
  test::Xlsx x;
  Make(34, fx.Input({0, 1}), x);
  EXPECT_EQ(x.Value("H36"), "21.0");
  EXPECT_EQ(x.Value("H35"), "--");
  EXPECT_EQ(x.Value("U12"), "--");
  EXPECT_EQ(x.Value("F40"), "=29.7");
  EXPECT_EQ(x.Value("H93"), "21.0");  // the second member's block, 57 rows down
  EXPECT_EQ(x.Value("W62"), "C30");
}

TEST_F(SpreadsheetFormats, MoreAreasThanTheBlockHoldsAreRefusedByName) {
  fx.members.Add(test::ResultMember("KZ1", 12));
  ReportInput in = fx.Input({0});
  Status s = CheckReport(25, in);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "客户格式25每个构件最多10个测区，构件KZ1有12个测区。");
}

}  // namespace
}  // namespace korvane
