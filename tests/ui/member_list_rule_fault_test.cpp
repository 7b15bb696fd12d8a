// The member list marks members whose rule file is missing or damaged, at their name.
#include <gtest/gtest.h>

#include <QIcon>

#include "pane_fixture.h"
#include "ui/panes/member_list_model.h"

namespace korvane {
namespace {

TEST(MemberListRuleFault, MembersWithoutUsableRulesAreMarked) {
  MemberRecord national = test::TableMember("甲", 3);  // Info/全国旧版.CALC
  MemberRecord liaoning = test::TableMember("乙", 3);
  liaoning.standard = 2;
  MemberRecord fujian = test::TableMember("丙", 3);
  fujian.standard = 13;  // clears the pumped flag: always Info/福建卵石.CALC
  fujian.pumped = 1;
  test::Panes p({national, liaoning, fujian});
  std::filesystem::create_directories(p.appDir + "Info");
  std::filesystem::copy_file(std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC",
                             p.appDir + "Info/全国旧版.CALC");
  test::WriteBytes(p.appDir + "Info/辽宁规程.CALC", std::vector<char>(30, 'd'));
  MemberListModel model(p.app);

  auto tip = [&](int row) { return model.index(row, 1).data(Qt::ToolTipRole).toString(); };
  EXPECT_TRUE(tip(0).isEmpty());
  EXPECT_TRUE(model.index(0, 1).data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(tip(1).startsWith(QStringLiteral("规程文件 Info/辽宁规程.CALC 损坏：")))
      << tip(1).toStdString();
  EXPECT_FALSE(model.index(1, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(tip(2), QStringLiteral("缺少规程文件 Info/福建卵石.CALC"));
  // Only the name column names the fault (the number column explains its own marks).
  EXPECT_FALSE(model.index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("规程文件")));

  // A file brought in later is seen at the next paint.
  std::filesystem::copy_file(std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC",
                             p.appDir + "Info/福建卵石.CALC");
  EXPECT_TRUE(tip(2).isEmpty());
}

}  // namespace
}  // namespace korvane
