// 项目检索 on the 工具 menu: indexing a folder, searching, sorting, opening a found member, and
// a saved project's entry following the save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>

#include "app/project_search_command.h"
#include "cli/demo_project.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "ui/project_search_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// A demonstration project on disk; the names of its members whose name holds part.
std::vector<std::string> WriteProject(const std::string& path, int members, int seed, const std::string& part) {
  auto demo = cli::MakeDemoProject(members, static_cast<uint32_t>(seed));
  EXPECT_TRUE(WriteMemberFile(path, demo.staff, demo.project, demo.members));
  std::vector<std::string> names;
  for (const auto& m : demo.members) {
    if (FieldUtf8(m.name).find(part) != std::string::npos) names.push_back(FieldUtf8(m.name));
  }
  return names;
}

// Runs body on the dialog once the command has opened it.
void WithDialog(test::Window& w, const std::function<void(ProjectSearchDialog&)>& body) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<ProjectSearchDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("dlg170"));
    body(*dialog);
    ran = true;
    if (dialog->isVisible()) dialog->close();
  });
  w.Cmd(kProjectSearchCommand)->trigger();
  EXPECT_TRUE(ran);
}

TEST(ProjectSearch, IndexSearchSortOpenAndSave) {
  test::Window w;
  auto* tools = w.frame->findChild<QMenu*>("menuTools");
  ASSERT_NE(tools, nullptr);
  ASSERT_TRUE(tools->actions().contains(w.Cmd(kProjectSearchCommand)));

  test::TempDir projects;
  auto kz = WriteProject(projects.file("a.KVRA"), 14, 5, "KZ");
  auto kzB = WriteProject(projects.file("b.KVRA"), 8, 6, "KZ");
  kz.insert(kz.end(), kzB.begin(), kzB.end());
  ASSERT_FALSE(kz.empty());

  WithDialog(w, [&](ProjectSearchDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("2201")->text().toStdString(), w.dataDir + "catalogue.sqlite");
    d.findChild<QLineEdit*>("2210")->setText(QString::fromStdString(projects.path().string()));
    d.findChild<QPushButton*>("2211")->click();  // 索引
    EXPECT_TRUE(d.statusLabel()->text().startsWith(QStringLiteral("新增 2，"))) << d.statusLabel()->text().toStdString();

    d.findChild<QLineEdit*>("2204")->setText("KZ");
    d.findChild<QPushButton*>("2212")->click();  // 检索
    QTableWidget* table = d.table();
    ASSERT_EQ(table->rowCount(), static_cast<int>(kz.size()));
    std::vector<std::string> shown;
    for (int r = 0; r < table->rowCount(); ++r) shown.push_back(table->item(r, 1)->text().toStdString());
    std::sort(shown.begin(), shown.end());
    std::sort(kz.begin(), kz.end());
    EXPECT_EQ(shown, kz);

    // 推定值 sorted as numbers, "---" first.
    table->sortByColumn(3, Qt::AscendingOrder);
    for (int r = 1; r < table->rowCount(); ++r) {
      EXPECT_LE(table->item(r - 1, 3)->data(Qt::UserRole).toDouble(), table->item(r, 3)->data(Qt::UserRole).toDouble());
    }

    // A double-click opens that member's project at the member.
    const int row = table->rowCount() - 1;
    const std::string file = table->item(row, 6)->text().toStdString();
    const std::string name = table->item(row, 1)->text().toStdString();
    emit table->cellDoubleClicked(row, 0);
    EXPECT_EQ(w.app.document().currentPath(), file);
    EXPECT_EQ(FieldUtf8(w.app.document().members().ElementAt(w.app.document().currentMember()).name), name);
  });

  // Saving the project brings its entry up to date.
  w.app.EditMember(0, [](MemberRecord& m) { ASSERT_TRUE(SetFieldUtf8(m.name, "改名KZ99")); });
  ASSERT_TRUE(w.app.commands().SaveDocument());
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2204")->setText("改名KZ99");
    ASSERT_TRUE(d.Search());
    ASSERT_EQ(d.table()->rowCount(), 1);
    EXPECT_EQ(d.table()->item(0, 6)->text().toStdString(), w.app.document().currentPath());
  });
}

TEST(ProjectSearch, DatabaseSettingIsKept) {
  test::Window w;
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2201")->setText(QString::fromStdString(w.dataDir + "other.sqlite"));
    EXPECT_TRUE(d.SaveDatabaseSetting());
  });
  WithDialog(w, [&](ProjectSearchDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("2201")->text().toStdString(), w.dataDir + "other.sqlite");
  });
}

}  // namespace
}  // namespace korvane
