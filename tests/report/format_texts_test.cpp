// What single formats print in their cells, read back from the written .docx/.xlsx: the texts
// a reviewer compares with the window (decimals, units, dates, names, people) and the rows some
// formats add below their members.

#include <gtest/gtest.h>

#include <cmath>

#include "calc/batch_evaluation.h"
#include "report/make_report.h"
#include "report/report_checks.h"
#include "report/report_test_support.h"

namespace korvane {
namespace {

using test::Docx;
using test::Xlsx;

using FormatTexts = test::ReportTest;

// The cell after the first cell reading label, in any table ("" when there is none).
std::string After(const Docx& d, const std::string& label) {
  for (const auto& table : d.tables) {
    for (const auto& row : table) {
      for (std::size_t c = 0; c + 1 < row.size(); ++c) {
        if (row[c] == label) return row[c + 1];
      }
    }
  }
  return {};
}

// The first row whose first cell reads label.
std::vector<std::string> RowOf(const Docx& d, const std::string& label) {
  for (const auto& table : d.tables) {
    for (const auto& row : table) {
      if (!row.empty() && row[0] == label) return row;
    }
  }
  return {};
}

bool HasParagraphWith(const Docx& d, const std::string& text) {
  for (const auto& p : d.paragraphs) {
    if (p.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(FormatTexts, StandardDeviationHasTwoDecimalsAsInTheWindow) {
  fx.members.Add(test::ResultMember("KL1", 10));  // 2.25
  Docx d;
  Make(2, fx.Input({0}), d);
  EXPECT_EQ(After(d, "标准差(MPa)"), "2.25");
}

TEST_F(FormatTexts, TestTimeIsADateAloneWhenTheRecordHasNoTime) {
  MemberRecord plain = test::ResultMember("KL1", 10);  // 2024年05月06日
  MemberRecord timed = test::ResultMember("KL2", 10);
  SET_UTF8(timed.testDate, "2024年05月06日10:20:30");
  fx.members.Add(plain);
  fx.members.Add(timed);
  struct Case {
    int format;
    int member;
    std::string shown;
  } cases[] = {
      {24, 0, "2024-05-06"}, {24, 1, "2024-05-06  10:20:30"},
      {28, 0, "2024-05-06"}, {28, 1, "2024-05-06 10:20:30"},
  };
  for (const auto& c : cases) {
    Docx d;
    Make(c.format, fx.Input({c.member}), d);
    EXPECT_EQ(After(d, "检测时间"), c.shown) << c.format << " member " << c.member;
  }
}

TEST_F(FormatTexts, MoistureIsOneWordWithoutATrailingComma) {
  MemberRecord dry = test::ResultMember("KL1", 10);
  MemberRecord wet = test::ResultMember("KL2", 10);
  wet.moisture = 1;
  fx.members.Add(dry);
  fx.members.Add(wet);
  Docx d0, d1;
  Make(26, fx.Input({0}), d0);
  Make(26, fx.Input({1}), d1);
  EXPECT_EQ(After(d0, "干湿状态"), "干燥");
  EXPECT_EQ(After(d1, "干湿状态"), "潮湿");
}

TEST_F(FormatTexts, StrengthUnitIsMPa) {
  fx.members.Add(test::ResultMember("KL1", 10));  // estimate 29.7
  Docx d14, d40;
  Make(14, fx.Input({0}), d14);
  Make(40, fx.Input({0}), d40);
  ASSERT_GE(d14.tables.size(), 2u);
  ASSERT_GE(d14.tables[1].size(), 2u);
  EXPECT_EQ(d14.tables[1][1].back(), "29.7MPa");
  EXPECT_EQ(RowOf(d40, "1").back(), "推定强度 = 29.7 MPa");
}

TEST_F(FormatTexts, SummaryFootersNameTheTestingBodyAndThePeople) {
  fx.members.Add(test::ResultMember("KL1", 10));
  StaffNames staff{};
  SET_UTF8(staff.slot[kTester1], "张工");
  SET_UTF8(staff.slot[kTester2], "李工");
  SET_UTF8(staff.slot[kReviewer], "王审");
  SET_UTF8(staff.slot[kApprover], "赵批");
  SET_UTF8(staff.slot[kPersonInCharge], "钱总");
  for (int format : {13, 14}) {
    ReportInput in = fx.Input({0});
    in.staff = &staff;
    Docx d;
    Make(format, in, d);
    for (const char* part : {"检测人：张工、李工", "审核人：王审", "技术负责人：钱总", "批准人：赵批",
                             "检测单位：市建设工程质量检测中心"}) {
      EXPECT_TRUE(HasParagraphWith(d, part)) << format << ": " << part;
    }
  }
  // Nobody named: the labels keep room for a pen; the testing body still comes from the project.
  Docx blank;
  Make(13, fx.Input({0}), blank);
  EXPECT_TRUE(HasParagraphWith(blank, "检测人：        审核人："));
  EXPECT_TRUE(HasParagraphWith(blank, "检测单位：市建设工程质量检测中心"));
}

TEST_F(FormatTexts, Format17EndsEachPageWithTheMembersResultsAs16Does) {
  fx.members.Add(test::ResultMember("KL1", 10));
  for (int format : {16, 17}) {
    Docx d;
    Make(format, fx.Input({0}), d);
    EXPECT_EQ(After(d, "强度平均值"), "= 33.4") << format;
    EXPECT_EQ(After(d, "标准差"), "= 2.25") << format;
    EXPECT_EQ(After(d, "推定值"), "= 29.7") << format;
  }
}

TEST_F(FormatTexts, BatchSheetEndsWithTheLotsResult) {
  // Two members of ten areas converted at 20.0 … 29.0: N 20, mean 24.5, s 2.95,
  // estimate 24.5 - 1.645 × 2.95 = 19.6.
  fx.members.Add(test::ResultMember("KL1", 10));
  fx.members.Add(test::ResultMember("KL2", 10));
  Docx d;
  Make(39, fx.Input({0, 1}), d);
  EXPECT_EQ(RowOf(d, "检验批"), (std::vector<std::string>{"检验批", "测区数 20", "24.5", "2.95", "20.0", "19.6"}));

  // An area below the curve: no mean, no estimate, and the reason under the table.
  MemberRecord low = test::ResultMember("KL3", 10);
  low.convertedStrength[4] = 9.0f;
  fx.members.Add(low);
  Docx out;
  Make(39, fx.Input({0, 2}), out);
  EXPECT_EQ(RowOf(out, "检验批"), (std::vector<std::string>{"检验批", "测区数 20", "---", "---", "<10.0", "--"}));
  EXPECT_TRUE(HasParagraphWith(out, std::string(kBatchOutOfRangeReason)));
}

TEST_F(FormatTexts, Format10PercentIsRoundedOnceAndTheInstrumentFitsItsCell) {
  MemberRecord m = test::ResultMember("KL1", 10);
  m.estimatedStrength = 10.584f;  // 26.46 % of C40: 26, not 26.5 then 27
  SET_UTF8(m.designGrade, "C40");
  SET_UTF8(m.instrumentModel, "ZC3-A0000");  // as long as the record holds
  fx.members.Add(m);
  Docx d;
  Make(10, fx.Input({0}), d);
  ASSERT_EQ(d.tables.size(), 2u);
  const auto& row = d.tables[1][1];
  EXPECT_EQ(row.back(), "26");
  EXPECT_EQ(row[3], "(厂家:ZC3-A0000)");

  // The cell is at least as wide as the text in the body font (10.5 pt: a Chinese character
  // 210 twips, a Latin one at most 0.6 of it) plus the cell margins: it neither wraps nor clips.
  pugi::xpath_node cell = d.doc.select_node("(//w:tbl)[2]/w:tr[2]/w:tc[4]/w:tcPr/w:tcW");
  ASSERT_TRUE(cell);
  const int width = cell.node().attribute("w:w").as_int();
  const int needed = 2 * 210 + static_cast<int>(std::ceil(12 * 0.6 * 210)) + 2 * 28;
  EXPECT_GE(width, needed);
}

TEST_F(FormatTexts, WideSheetsNameTheirMember) {
  fx.members.Add(test::ResultMember("KZ5", 5));
  fx.members.Add(test::ResultMember("KZ10", 10));
  Xlsx x33, x34;
  Make(33, fx.Input({0}), x33);
  Make(34, fx.Input({1}), x34);
  EXPECT_EQ(x33.Value("A7"), "构件名称");
  EXPECT_EQ(x33.Value("C7"), "KZ5");
  EXPECT_EQ(x34.Value("A7"), "构件名称");
  EXPECT_EQ(x34.Value("C7"), "KZ10");
}

TEST(FormatRefusal, SummaryWithoutKindLettersIsRefusedWithTheReason) {
  MemberList members;
  members.Add(test::ResultMember("KL1", 10));   // begins with K: no kind
  members.Add(test::ResultMember(" Z12", 10));  // blanks before the letter are ignored
  struct Case {
    std::vector<char> ticked;
    FormatObstacle obstacle;
  } cases[] = {
      {{1, 0}, FormatObstacle::NoKindLetter},
      {{0, 0}, FormatObstacle::NoTickedMembers},
      {{1, 1}, FormatObstacle::None},
  };
  for (const auto& c : cases) {
    FormatFit fit = CheckFormatFit(8, members, c.ticked, ReportMembers(c.ticked, 0));
    EXPECT_EQ(fit.obstacle, c.obstacle);
    ReportInput in;
    in.members = &members;
    in.ticked = c.ticked;
    Status checked = CheckReport(8, in);
    EXPECT_EQ(checked.ok(), c.obstacle == FormatObstacle::None);
    if (c.obstacle == FormatObstacle::NoKindLetter) {
      EXPECT_EQ(checked.error(), kKindLetterMessage);
      EXPECT_EQ(FormatFitReason(fit), "没有名称以Z（柱）、L（梁）或Q（墙）开头的勾选构件");
    }
  }
}

}  // namespace
}  // namespace korvane
