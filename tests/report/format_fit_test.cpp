// Which formats the members to report allow, and the reason given for the others: the list
// of 生成报告 and the refusals of the report command come from the same check.

#include <gtest/gtest.h>

#include "report/make_report.h"
#include "report/report_checks.h"
#include "report/report_test_support.h"

namespace korvane {
namespace {

TEST(FormatFit, ReasonsByFormatAndMembers) {
  MemberList members;
  members.Add(test::ResultMember("1#2FZ301", 10));  // 0: follows the naming rule
  members.Add(test::ResultMember("KL2", 10));       // 1
  members.Add(test::ResultMember("KL3", 5));        // 2
  members.Add(test::ResultMember("KL4", 12));       // 3
  struct Case {
    int format;
    std::vector<int> ticked;
    FormatObstacle obstacle;
    std::string reason;
  } cases[] = {
      {1, {1, 3}, FormatObstacle::None, ""},
      {5, {0}, FormatObstacle::None, ""},
      {5, {0, 1}, FormatObstacle::NamingRule, "构件名称“KL2”不符合命名规则 a#bFcd"},
      {5, {}, FormatObstacle::NoTickedMembers, "只用勾选的构件，没有勾选构件"},
      {6, {0, 1}, FormatObstacle::None, ""},
      {7, {2}, FormatObstacle::None, ""},
      {6, {1, 2}, FormatObstacle::MixedAreaCounts, "所选构件的测区数不一致，须同为5个或10个"},
      {7, {3}, FormatObstacle::AreaCountNot5Or10, "测区数须为5个或10个，所选构件为12个"},
      {25, {1, 2}, FormatObstacle::None, ""},
      {27, {1, 3}, FormatObstacle::TooManyAreas, "每个构件最多10个测区，构件“KL4”有12个"},
      {33, {1}, FormatObstacle::TooManyAreas, "每个构件最多5个测区，构件“KL2”有10个"},
      {34, {2}, FormatObstacle::None, ""},
      // Nothing ticked: the current member (0) is reported.
      {33, {}, FormatObstacle::TooManyAreas, "每个构件最多5个测区，构件“1#2FZ301”有10个"},
  };
  for (const auto& c : cases) {
    std::vector<char> ticked(4, 0);
    for (int i : c.ticked) ticked[static_cast<std::size_t>(i)] = 1;
    std::vector<int> reported = ReportMembers(ticked, 0);
    FormatFit fit = CheckFormatFit(c.format, members, ticked, reported);
    EXPECT_EQ(fit.obstacle, c.obstacle) << c.format;
    EXPECT_EQ(FormatFitReason(fit), c.reason) << c.format;
    EXPECT_EQ(fit.ok(), c.reason.empty()) << c.format;

    // The report command refuses exactly these, with its own message.
    ReportInput in;
    in.members = &members;
    in.ticked = ticked;
    Status checked = CheckReport(c.format, in);
    EXPECT_EQ(checked.ok(), fit.ok()) << c.format;
    if (!checked) {
      EXPECT_EQ(checked.error(), FormatFitMessage(c.format, fit)) << c.format;
    }
  }
}

TEST(FormatFit, CommandMessagesStayTheOnesTheUserKnows) {
  FormatFit fit;
  fit.obstacle = FormatObstacle::MixedAreaCounts;
  EXPECT_EQ(FormatFitMessage(6, fit), kAreaCountMessage);
  fit.obstacle = FormatObstacle::NoTickedMembers;
  EXPECT_EQ(FormatFitMessage(5, fit), kSelectMembersMessage);
  fit.obstacle = FormatObstacle::NamingRule;
  EXPECT_EQ(FormatFitMessage(5, fit), kNamingRuleMessage);
  fit = {FormatObstacle::TooManyAreas, 0, "KL4", 12, 10};
  EXPECT_EQ(FormatFitMessage(27, fit), "客户格式27每个构件最多10个测区，构件KL4有12个测区。");
}

}  // namespace
}  // namespace korvane
