// 项目检索 on the 工具 menu: indexing a folder, searching, sorting, opening a found member, and
// a saved project's entry following the save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <set>

#include "app/project_search_command.h"
#include "cli/demo_project.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "ui/dialogs/project_search_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// A demonstration project on disk; the names of its members whose name holds part.
std::vector<std::string> WriteProject(const std::string& path, int members, int seed, const std::string& part) {
  // An empty part matches every member, because find of an empty string returns 0.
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
  // The zero-delay timer is queued before trigger. trigger runs the dialog's modal loop, and that
  // loop fires the timer. A failed ASSERT leaves only the lambda, so ran stays false and the final
  // check reports it. close ends the modal loop so trigger returns; it is skipped when body has
  // already closed the dialog.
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
    // 新增 2 means both project files were added to the catalogue by this run.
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
    // Ascending order is checked on the UserRole numbers, not the shown text, so "---" and the
    // numeric values compare as numbers.
    for (int r = 1; r < table->rowCount(); ++r) {
      EXPECT_LE(table->item(r - 1, 3)->data(Qt::UserRole).toDouble(), table->item(r, 3)->data(Qt::UserRole).toDouble());
    }

    // A double-click opens that member's project at the member.
    const int row = table->rowCount() - 1;
    // The file column and the name column are read before the double-click, which opens that
    // project. The emit stands in for a real double-click.
    const std::string file = table->item(row, 6)->text().toStdString();
    const std::string name = table->item(row, 1)->text().toStdString();
    emit table->cellDoubleClicked(row, 0);
    EXPECT_EQ(w.app.document().currentPath(), file);
    EXPECT_EQ(FieldUtf8(w.app.document().members().ElementAt(w.app.document().currentMember()).name), name);
  });

  // Saving the project brings its entry up to date.
  w.app.EditMember(0, [](MemberRecord& m) { ASSERT_TRUE(SetFieldUtf8(m.name, "改名KZ99")); });
  // Member 0 belongs to the project the double-click opened. Saving it must refresh its catalogue
  // entry, so the new name is found in that file.
  ASSERT_TRUE(w.app.commands().SaveDocument());
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2204")->setText("改名KZ99");
    ASSERT_TRUE(d.Search());
    ASSERT_EQ(d.table()->rowCount(), 1);
    EXPECT_EQ(d.table()->item(0, 6)->text().toStdString(), w.app.document().currentPath());
  });
}

// Cancelling the progress stops the run after the file in hand; what was indexed is whole, and
// the next run takes the rest.
TEST(ProjectSearch, CancelledIndexingKeepsWhatItDidAndTheNextRunFinishes) {
  // Three files, each written with a different seed, so the cancelled run can index fewer members
  // than all three hold.
  test::Window w;
  test::TempDir projects;
  std::size_t named = 0;
  for (int i = 0; i < 3; ++i) {
    named += WriteProject(projects.file("p" + std::to_string(i) + ".KVRA"), 7, 20 + i, "KZ").size();
  }
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2210")->setText(QString::fromStdString(projects.path().string()));
    // Queued on the dialog before the click, this fires inside the indexing progress loop and
    // cancels it after the first file.
    QTimer::singleShot(0, &d, [&d] {
      auto* progress = d.findChild<QProgressDialog*>("dlg170progress");
      ASSERT_NE(progress, nullptr);
      progress->cancel();
    });
    d.findChild<QPushButton*>("2211")->click();  // 索引, cancelled after the first file
    const QString cancelled = d.statusLabel()->text();
    EXPECT_TRUE(cancelled.startsWith(QStringLiteral("新增 1，"))) << cancelled.toStdString();
    EXPECT_TRUE(cancelled.contains(QStringLiteral("（已取消）"))) << cancelled.toStdString();

    d.findChild<QLineEdit*>("2204")->setText("KZ");
    ASSERT_TRUE(d.Search());
    const int afterCancel = d.table()->rowCount();
    EXPECT_GT(afterCancel, 0);
    // Some members are found but not all of them, so the first file's entries are complete while
    // the other files are absent.
    EXPECT_LT(afterCancel, static_cast<int>(named));

    d.findChild<QPushButton*>("2211")->click();  // 索引 again, to the end
    const QString finished = d.statusLabel()->text();
    // The second run adds the two remaining files and reports the first file as 未变, since it was
    // already indexed in full.
    EXPECT_TRUE(finished.startsWith(QStringLiteral("新增 2，更新 0，删除 0，未变 1"))) << finished.toStdString();
    ASSERT_TRUE(d.Search());
    EXPECT_EQ(d.table()->rowCount(), static_cast<int>(named));
  });
}

// A search that finds more than a page lists a page; 更多 adds the rest.
TEST(ProjectSearch, LargeResultComesInPages) {
  test::Window w;
  test::TempDir projects;
  // Each file holds half a page plus 60 members, so the two together exceed one page by 120 rows.
  const int members = ProjectSearchDialog::kPageRows / 2 + 60;
  WriteProject(projects.file("a.KVRA"), members, 31, "");
  WriteProject(projects.file("b.KVRA"), members, 32, "");
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2210")->setText(QString::fromStdString(projects.path().string()));
    d.findChild<QPushButton*>("2211")->click();
    auto* more = d.findChild<QPushButton*>("2215");
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(d.Search());
    EXPECT_EQ(d.table()->rowCount(), ProjectSearchDialog::kPageRows);
    EXPECT_TRUE(more->isEnabled());
    EXPECT_EQ(d.statusLabel()->text(), QStringLiteral("已列出 %1 个构件，还有更多").arg(ProjectSearchDialog::kPageRows));
    more->click();
    EXPECT_EQ(d.table()->rowCount(), 2 * members);
    EXPECT_FALSE(more->isEnabled());
    EXPECT_EQ(d.statusLabel()->text(), QStringLiteral("共 %1 个构件").arg(2 * members));
    // Every member once: the pages neither overlap nor leave a gap.
    std::set<std::pair<QString, int>> seen;
    // The UserRole and UserRole + 1 values on column 0 identify each row's member. The set's size
    // proves that the two pages neither repeat nor skip a member.
    for (int r = 0; r < d.table()->rowCount(); ++r) {
      const QTableWidgetItem* item = d.table()->item(r, 0);
      seen.insert({item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toInt()});
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * members));
  });
}

TEST(ProjectSearch, DatabaseSettingIsKept) {
  test::Window w;
  WithDialog(w, [&](ProjectSearchDialog& d) {
    d.findChild<QLineEdit*>("2201")->setText(QString::fromStdString(w.dataDir + "other.sqlite"));
    // The saved database path must be shown again when the dialog is opened a second time.
    EXPECT_TRUE(d.SaveDatabaseSetting());
  });
  WithDialog(w, [&](ProjectSearchDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("2201")->text().toStdString(), w.dataDir + "other.sqlite");
  });
}

}  // namespace
}  // namespace korvane
