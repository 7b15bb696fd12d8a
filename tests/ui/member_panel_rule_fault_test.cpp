// The member panel names a member's missing or damaged rule file and offers 规程管理.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "calc/strength_chart.h"
#include "pane_fixture.h"
#include "ui/common/standard_choices.h"
#include "ui/grid/grid_columns.h"
#include "ui/grid/readings_grid_model.h"
#include "ui/panes/member_row_text.h"

namespace korvane {
namespace {

TEST(MemberPanelRuleFault, NamesTheFileAndOffersTheStandardsManager) {
  MemberRecord national = test::TableMember("甲", 3);  // loads Info/全国旧版.CALC
  MemberRecord liaoning = test::TableMember("乙", 3);
  liaoning.standard = 2;
  liaoning.tableLookup = 0;
  test::Panes p({national, liaoning});
  auto* fault = p.Find<QLabel>("2173");
  auto* manager = p.Find<QPushButton>("2174");
  ASSERT_NE(fault, nullptr);
  ASSERT_NE(manager, nullptr);
  // The test's application folder has no rule files at all.
  EXPECT_EQ(fault->text(), QStringLiteral("缺少规程文件 Info/全国旧版.CALC"));
  EXPECT_TRUE(manager->isVisible());

  std::filesystem::create_directories(p.appDir + "Info");
  std::filesystem::copy_file(std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC",
                             p.appDir + "Info/全国旧版.CALC");
  test::WriteBytes(p.appDir + "Info/辽宁规程.CALC", std::vector<char>(30, 'd'));
  p.app.SetCurrentMember(1);
  p.view->RefreshMemberPanel();
  EXPECT_TRUE(fault->text().startsWith(QStringLiteral("规程文件 Info/辽宁规程.CALC 损坏：")))
      << fault->text().toStdString();
  EXPECT_TRUE(manager->isVisible());

  p.app.SetCurrentMember(0);
  p.view->RefreshMemberPanel();
  EXPECT_TRUE(fault->text().isEmpty());
  EXPECT_FALSE(manager->isVisible());
}

TEST(MemberPanelRuleFault, WithoutItsRulesAMemberShowsNoStrengthAndAnImportBringsThemBack) {
  MemberRecord liaoning = test::TableMember("乙", 10);
  liaoning.standard = 2;  // converts by its rule file's table
  liaoning.tableLookup = 0;
  test::Panes p({liaoning});
  auto* standard = p.Find<QComboBox>("1071");
  EXPECT_EQ(standard->itemData(2, Qt::ToolTipRole).toString(), kStandardCannotCompute);
  // No strengths, no verdict, no bars: nothing that reads as a result.
  EXPECT_FALSE(MemberEvaluated(p.Current()));
  EXPECT_EQ(p.Find<QLineEdit>("1014")->text(), "---");
  EXPECT_EQ(p.Find<QLineEdit>("1013")->text(), "---");
  EXPECT_EQ(MemberRowText(p.Current(), 0)[kVerdictColumn], "---");
  EXPECT_EQ(MemberRowText(p.Current(), 0)[5], " --.-%");
  EXPECT_TRUE(MemberChartNumbers(p.Current(), 10.0, 60.0).bars.empty());
  const int corrected = FindGridColumn(true, GridColumnKind::CorrectedStrength);
  EXPECT_EQ(p.grid->model()->index(0, corrected - 1).data().toString(), "--");

  // The file arrives through the standards manager (either way it is opened): the list marks
  // the standard as usable at once, the member is evaluated and the old error leaves the
  // status line.
  std::filesystem::create_directories(p.appDir + "Info");
  std::filesystem::copy_file(std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC",
                             p.appDir + "Info/辽宁规程.CALC");
  p.app.RuleFilesChanged();
  EXPECT_FALSE(standard->itemData(2, Qt::ToolTipRole).isValid());
  EXPECT_TRUE(MemberEvaluated(p.Current()));
  EXPECT_NE(p.Find<QLineEdit>("1014")->text(), "---");
  EXPECT_FALSE(MemberChartNumbers(p.Current(), 10.0, 60.0).bars.empty());
  ASSERT_FALSE(p.ui.statuses.empty());
  EXPECT_EQ(p.ui.statuses.back(), kStatusRuleFilesReady);
}

}  // namespace
}  // namespace korvane
