// The building summaries: Chinese floor numerals, grade groups with their ranges, merged grade
// cells and the batch evaluation of each group.

#include <gtest/gtest.h>

#include "report/make_report.h"
#include "report/report_checks.h"
#include "report/report_test_support.h"
#include "report/report_texts.h"
#include "support/test_support.h"

namespace korvane {
namespace {

TEST(ChineseNumerals, FloorsAndNumbers) {
  struct Case {
    int n;
    const char* numeral;
  } cases[] = {{0, ""}, {3, "三"}, {10, "十"}, {12, "十二"}, {15, "十五"}, {20, "二十"}, {25, "二十五"},
               {105, "一佰十五"}, {-2, "二"}};
  for (const auto& c : cases) EXPECT_EQ(ChineseNumeral(c.n), c.numeral) << c.n;
  EXPECT_EQ(FloorText(-2), "地下二层");
  EXPECT_EQ(FloorText(15), "十五层");
  EXPECT_EQ(FloorText(0), "层");
}

class BuildingSummary : public test::ReportTest {
 protected:
  void Add(const char* name, int floor, const char* grade, float estimated) {
    MemberRecord m = test::ResultMember(name, 10);
    m.floor = static_cast<int8_t>(floor);
    SET_UTF8(m.designGrade, grade);
    m.estimatedStrength = estimated;
    fx.members.Add(m);
  }
};

TEST_F(BuildingSummary, ColumnsOfTwoGradesGiveRangesGradeTextsAndAMergedGradeCell) {
  Add("Z1", 1, "C30", 32.0f);
  Add("Z2", 2, "C30", 28.5f);
  Add("Z3", 3, "C35", 41.0f);
  Add("KL9", 1, "C30", 30.0f);  // no kind letter: left out of every list
  test::Docx d;
  Make(8, fx.Input({0, 1, 2, 3}), d);
  EXPECT_TRUE(test::HasParagraph(d, "一层～二层柱在28.5MPa～32.0MPa之间(设计强度为C30);"));
  EXPECT_TRUE(test::HasParagraph(d, "三层～三层柱在41.0MPa～41.0MPa之间(设计强度为C35);"));
  EXPECT_NE(d.headerText.find("BG-0042"), std::string::npos);
  bool gradeText = false;
  for (const auto& t : d.tables) {
    for (const auto& row : t) {
      if (row.size() == 2 && row[1] == "一层～二层柱为C30;三层～三层柱为C35") gradeText = true;
    }
  }
  EXPECT_TRUE(gradeText);
  // The column table: rows sorted by grade and floor, the C30 cells merged into one.
  const std::vector<std::vector<std::string>>* columns = nullptr;
  for (const auto& t : d.tables) {
    if (t.size() == 4 && t[0][0] == "序号") columns = &t;
  }
  ASSERT_NE(columns, nullptr);
  EXPECT_EQ((*columns)[1], (std::vector<std::string>{"1", "一层", "1", "2024年01月02日", "1.5", "32.0", "107", "C30"}));
  EXPECT_EQ((*columns)[2][7], "");
  EXPECT_EQ((*columns)[3][7], "C35");
  auto merged = d.doc.select_nodes("//w:tc[w:tcPr/w:vMerge]");
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_STREQ(merged[0].node().child("w:tcPr").child("w:vMerge").attribute("w:val").value(), "restart");
  // One evaluation block per grade group: 20 test areas of Z1 and Z2 as one batch.
  int groups = 0;
  for (const auto& t : d.tables) {
    if (t.size() == 2 && t[0][0] == "楼层") {
      ++groups;
      if (groups == 1) {
        EXPECT_EQ(t[1][0], "一层～二层");
        EXPECT_EQ(t[1][1], "柱");
        EXPECT_EQ(t[1][2], "20");
      }
    }
  }
  EXPECT_EQ(groups, 2);
  EXPECT_TRUE(test::HasParagraph(d, "一层～二层柱（C30）"));
  EXPECT_EQ(fx.statuses.front(), "\r\n=>正在生成报告：共4个构件。");
}

TEST_F(BuildingSummary, AGroupWithAnAreaOutsideTheRangeSaysWhyItHasNoEstimate) {
  Add("Z1", 1, "C30", 32.0f);
  Add("Z2", 2, "C30", 28.5f);
  Add("Z3", 3, "C35", 41.0f);
  // Z2's areas all converted below the curve: its group has no mean, deviation or estimate.
  MemberRecord& low = fx.members.ElementAt(1);
  for (int i = 0; i < low.areaCount; ++i) low.convertedStrength[i] = 0.0f;
  test::Docx d;
  Make(8, fx.Input({0, 1, 2}), d);
  std::vector<std::vector<std::string>> rows;
  for (const auto& t : d.tables) {
    if (t.size() == 2 && t[0][0] == "楼层") rows.push_back(t[1]);
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"一层～二层", "柱", "20", "---", "---", "测区强度超出换算范围"}));
  // The other group is evaluated as before.
  EXPECT_EQ(rows[1][2], "10");
  EXPECT_NE(rows[1][3], "---");
  EXPECT_NE(rows[1][5], "测区强度超出换算范围");
}

TEST_F(BuildingSummary, UngradedMemberCountsAsC30AndNothingTickedIsRefused) {
  Add("Z1", -2, "C--", 27.0f);
  test::Docx d;
  Make(8, fx.Input({0}), d);
  bool row = false;
  for (const auto& t : d.tables) {
    for (const auto& r : t) {
      if (r.size() == 8 && r[1] == "地下二层") {
        row = true;
        EXPECT_EQ(r[6], "90");  // 27.0 of 30
        EXPECT_EQ(r[7], "C30");
      }
    }
  }
  EXPECT_TRUE(row);

  // Nothing ticked: a summary of no member is not written.
  ReportInput none = fx.Input({}, /*current=*/0);
  Status refused = CheckReport(8, none);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), kSelectMembersMessage);
}

TEST_F(BuildingSummary, BuildingNumbersNameTheFloors) {
  Add("10#2FZ123", 0, "C30", 31.0f);
  Add("10#3FL456", 0, "C35", 36.0f);
  test::Docx d;
  Make(5, fx.Input({0, 1}), d);
  EXPECT_TRUE(test::HasParagraph(d, "十号楼二层～十号楼二层柱在31.0MPa～31.0MPa之间(设计强度为C30);"));
  bool grades = false;
  for (const auto& t : d.tables) {
    for (const auto& r : t) grades = grades || (r.size() == 2 && r[1] == "柱为C30，梁为C35");
  }
  EXPECT_TRUE(grades);
  EXPECT_EQ(fx.statuses.back(), "完成。");
}

}  // namespace
}  // namespace korvane
