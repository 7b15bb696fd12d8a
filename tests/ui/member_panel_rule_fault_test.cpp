// The member panel names a member's missing or damaged rule file and offers 规程管理.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "pane_fixture.h"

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

}  // namespace
}  // namespace korvane
