// The three standard formats produced from the shipped templates and read back.

#include <gtest/gtest.h>

#include "calc/design_grade.h"
#include "report/make_report.h"
#include "report/report_test_support.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::Docx;

using StandardFormats = test::ReportTest;

TEST_F(StandardFormats, WeakestAreaOfEachMemberFirstOfEqualAreasWins) {
  MemberRecord flat = test::ResultMember("KL1", 10);
  for (int a = 0; a < 10; ++a) flat.meanRebound[a] = 35.0f;
  MemberRecord dip = test::ResultMember("KZ2", 10);
  dip.meanRebound[6] = 24.0f;
  dip.angleCorrection[6] = -1.5f;
  fx.members.Add(flat);
  fx.members.Add(dip);
  Docx d;
  Make(0, fx.Input({0, 1}), d);
  ASSERT_EQ(d.tables.size(), 1u);
  ASSERT_EQ(d.tables[0].size(), 3u);
  EXPECT_EQ(d.tables[0][1], (std::vector<std::string>{"KL1", "1", "35.0"}));
  EXPECT_EQ(d.tables[0][2], (std::vector<std::string>{"KZ2", "7", "22.5"}));
  EXPECT_EQ(ui.statuses.back(), "\r\n=>生成报告成功。");
}

TEST_F(StandardFormats, MemberSummaryRowsAndClosingSentenceWithTheCountMeetingTheirGrade) {
  MemberRecord a = test::ResultMember("KL1", 10);
  MemberRecord b = test::ResultMember("KL2", 10);
  b.meanStrength = -1;
  b.stdDev = -1;
  b.estimatedStrength = 9.95f;
  b.minStrength = 8.0f;
  MemberRecord c = test::ResultMember("KL3", 10);
  SET_UTF8(c.testDate, "2024年07月08日");
  c.estimatedStrength = 30.0f;  // reaches C30; a (29.7) and b (below range) do not
  fx.members.Add(a);
  fx.members.Add(b);
  fx.members.Add(c);
  Docx d;
  Make(1, fx.Input({0, 1, 2}, /*current=*/2), d);
  ASSERT_EQ(d.tables.size(), 2u);
  const auto& project = d.tables[0];
  EXPECT_EQ(project[0][1], "滨江花园3号楼");
  EXPECT_EQ(project[1][3], "2024年05月06日～2024年07月08日");  // first and last of the reported members
  EXPECT_EQ(project[2][3], "JGJ/T 23-2011");
  const auto& rows = d.tables[1];
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "KL1", "C30", "1.5", "33.4", "2.25", "28.1", "29.7"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "KL2", "C30", "1.5", "---", "---", "<10.0", "<10.0"}));
  EXPECT_EQ(rows[3][0], "3");
  EXPECT_TRUE(test::HasParagraph(
      d, "该工程所有构件的混凝土强度按单个构件检测，共检测3个构件，其中1个构件符合设计要求。"));

  // Members tested on one day give that day, whichever member is current.
  Docx same;
  Make(1, fx.Input({0, 1}, /*current=*/2), same);
  EXPECT_EQ(same.tables[0][1][3], "2024年05月06日");
  EXPECT_TRUE(test::HasParagraph(
      same, "该工程所有构件的混凝土强度按单个构件检测，共检测2个构件，其中0个构件符合设计要求。"));
}

TEST_F(StandardFormats, AnEstimateShownAboveTheRangeMeetsNoGradeAboveIt) {
  // Stored 66.6, shown ">60.0": it meets C60, and nobody can say whether it meets C65 or C80.
  const char* grades[] = {"C60", "C65", "C80"};
  for (const char* grade : grades) {
    MemberRecord m = test::ResultMember(grade, 10);
    SET_UTF8(m.designGrade, grade);
    m.meanStrength = -1;
    m.stdDev = -1;
    m.estimatedStrength = 66.6f;
    fx.members.Add(m);
  }
  Docx d;
  Make(1, fx.Input({0, 1, 2}), d);
  EXPECT_TRUE(test::HasParagraph(
      d, "该工程所有构件的混凝土强度按单个构件检测，共检测3个构件，其中1个构件符合设计要求。"));
  // The same count as the checks and the catalogue's index give, member by member.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MeetsDesignGrade(fx.members.ElementAt(i), 10.0, 60.0) == true, i == 0) << grades[i];
  }
}

TEST_F(StandardFormats, NothingTickedReportsTheCurrentMemberAlone) {
  fx.members.Add(test::ResultMember("KL1", 10));
  fx.members.Add(test::ResultMember("KL2", 10));
  Docx d;
  Make(2, fx.Input({}, /*current=*/1), d);
  EXPECT_EQ(fx.statuses.front(), "\r\n=>正在生成报告：共1个构件，");
  EXPECT_EQ(d.pageBreaks, 0);  // ten areas: one page, nothing copied
  EXPECT_EQ(d.tables[0][0][5], "KL2");
}

TEST_F(StandardFormats, TestRecordOf23AreasFillsThreePagesOfTenRows) {
  MemberRecord m = test::ResultMember("KZ7", 23);
  m.areaCarbonation[4] = -1;
  m.convertedStrength[5] = 8.3f;
  m.convertedStrength[6] = 61.0f;
  m.meanStrength = -1.0f;
  fx.members.Add(m);
  fx.members.Add(test::ResultMember("KZ8", 10));
  Docx d;
  Make(2, fx.Input({0, 1}), d);
  // Three pages for the first member, one for the second: three page breaks.
  EXPECT_EQ(d.pageBreaks, 3);
  ASSERT_EQ(d.tables.size(), 12u);  // header, areas and summary table per page
  auto areas = [&](int page) { return d.tables[static_cast<std::size_t>(page * 3 + 1)]; };
  ASSERT_EQ(areas(0).size(), 11u);  // heading row and ten area rows
  EXPECT_EQ(areas(0)[1][0], "1");
  EXPECT_EQ(areas(0)[1][1], "30");
  EXPECT_EQ(areas(0)[5][20], "--");      // area 5 without carbonation
  EXPECT_EQ(areas(0)[6][21], "<10.0");   // 8.3 below the range
  EXPECT_EQ(areas(0)[7][21], ">60.0");
  EXPECT_EQ(areas(0)[1][22], "21.0");    // the area's final strength
  EXPECT_EQ(areas(1)[1][0], "11");
  EXPECT_EQ(areas(2)[1][0], "21");
  EXPECT_EQ(areas(2)[3][0], "23");
  for (int r = 4; r <= 10; ++r) EXPECT_EQ(areas(2)[static_cast<std::size_t>(r)][0], "") << r;  // seven empty rows
  EXPECT_EQ(areas(3)[1][0], "1");
  // The project block and the member summary on every page of the member.
  for (int page = 0; page < 3; ++page) {
    EXPECT_EQ(d.tables[static_cast<std::size_t>(page * 3)][0][1], "滨江花园3号楼");
    EXPECT_EQ(d.tables[static_cast<std::size_t>(page * 3 + 2)][0][1], "---");  // an undefined mean
  }
  EXPECT_EQ(d.tables[0][2][1], "泵送");
  EXPECT_EQ(d.tables[0][2][3], "80/79");
  EXPECT_EQ(d.tables[0][3][1], "侧面");
  EXPECT_EQ(d.tables[0][3][3], "水平0");
  EXPECT_EQ(fx.statuses, (std::vector<std::string>{"\r\n=>正在生成报告：共2个构件，", "正在生成工程信息。",
                                                    "当前第1个", "当前第2个"}));
}

}  // namespace
}  // namespace korvane
