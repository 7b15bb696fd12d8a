// The panes inside the real main window: their commands reach them through the frame's
// routing while they are the active pane, and opening a file refreshes all of them.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

#include "app/main_window.h"
#include "datafile/member_file.h"
#include "model/command_ids.h"
#include "pane_fixture.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

using test::TableMember;
using test::TempDir;

// Hosts the real MainWindow over an OpenProject in a temporary application folder, with a
// RecordingUi as dialog port. Members are destroyed in reverse order, so frame goes before the app
// it was built on, and dir goes last.
class Window {
 public:
  // The window is shown and events processed so the panes exist and are laid out before a test
  // looks them up by object name.
  Window() {
    appDir = (dir.path() / "app").string() + "/";
    std::filesystem::create_directories(appDir);
    app.SetDialogPort(&ui);
    LoadStartupState(app, AppPaths{appDir, appDir});
    frame = std::make_unique<MainWindow>(app);
    FinishStartup(app, *frame, "");
    frame->resize(1366, 860);
    frame->show();
    QApplication::processEvents();
  }
  // Writes a project and opens it as a recent file.
  void Open(std::vector<MemberRecord> members) {
    // Opening goes through the recent-file command rather than loading the document directly; a
    // failing ASSERT returns only from Open, and the test goes on with the failure recorded.
    path = dir.file("project.KVRA");
    ASSERT_TRUE(WriteMemberFile(path, StaffNames{}, ProjectInfo{}, members).ok());
    ASSERT_TRUE(app.commands().OpenRecent(path));
    QApplication::processEvents();
  }
  const MemberRecord& Current() const {
    return app.document().members().ElementAt(app.document().currentMember());
  }

  TempDir dir;
  std::string appDir;
  std::string path;
  test::RecordingUi ui;
  OpenProject app;
  std::unique_ptr<MainWindow> frame;
};

// Both members are loaded but the panes show the first: its 6 areas fill the grid and its name
// fills the member panel's field.
TEST(PaneCommands, OpeningAFileShowsItsFirstMemberInEveryPane) {
  Window w;
  w.Open({TableMember("一层梁", 6), TableMember("二层柱", 4)});
  auto* grid = w.frame->findChild<ReadingsGrid*>("dlg103");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->areaRows(), 6);
  EXPECT_EQ(w.frame->findChild<MemberPanel*>("dlg101")->findChild<QLineEdit*>("1002")->text(), "一层梁");
  EXPECT_NE(w.frame->findChild<BatchPanel*>("dlg134"), nullptr);
}

TEST(PaneCommands, AreaCommandsReachTheGridWhicheverPaneIsActive) {
  Window w;
  w.Open({TableMember("一层梁", 6)});
  // With the member list active the area commands are still enabled and change the current member,
  // 6 → 7 → 6.
  w.frame->SetActivePane(MainWindow::kMemberList);
  EXPECT_TRUE(w.frame->action(cmd::kAddArea)->isEnabled());
  EXPECT_TRUE(w.frame->RunCommand(cmd::kAddArea));
  EXPECT_EQ(w.Current().areaCount, 7);
  EXPECT_TRUE(w.frame->RunCommand(cmd::kDeleteArea));
  EXPECT_EQ(w.Current().areaCount, 6);
  w.frame->SetActivePane(MainWindow::kReadingsGrid);
  EXPECT_TRUE(w.frame->action(cmd::kAddArea)->isEnabled());
  EXPECT_TRUE(w.frame->action(cmd::kDeleteArea)->isEnabled());
  // The input dialog belongs to teaching mode.
  EXPECT_FALSE(w.frame->action(cmd::kReadingsInput)->isEnabled());
  w.app.SetTeachingMode(true);
  // UpdateCommandUi is called so the action's enabled state reflects the new mode before it is
  // checked; then ten areas at once take 7 to 17.
  w.frame->UpdateCommandUi();
  EXPECT_TRUE(w.frame->action(cmd::kReadingsInput)->isEnabled());
  w.frame->action(cmd::kAddArea)->trigger();
  EXPECT_EQ(w.Current().areaCount, 7);
  EXPECT_TRUE(w.frame->RunCommand(cmd::kAdd10Areas));
  EXPECT_EQ(w.Current().areaCount, 17);
  w.frame->action(cmd::kDeleteArea)->trigger();
  EXPECT_EQ(w.Current().areaCount, 16);
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(PaneCommands, BatchCommandRunsFromAnyPaneOnTheTickedMembers) {
  Window w;
  w.frame->SetActivePane(MainWindow::kMemberPanel);
  EXPECT_FALSE(w.frame->action(cmd::kBatchEvaluate)->isEnabled());
  w.Open({TableMember("一层梁", 10), TableMember("二层柱", 10, 2)});
  // The member list has the focus; the command still reaches the member data panel.
  w.frame->SetActivePane(MainWindow::kMemberList);
  EXPECT_FALSE(w.frame->action(cmd::kBatchEvaluate)->isEnabled());  // nothing ticked yet
  // Ticking both members is what enables the batch command; the panel's mean is checked against
  // BatchStatistics over the same two records, and its field shows it to one decimal.
  w.app.SetAllTicked(true);
  ASSERT_TRUE(w.frame->action(cmd::kBatchEvaluate)->isEnabled());
  w.frame->action(cmd::kBatchEvaluate)->trigger();
  auto* batch = w.frame->findChild<BatchPanel*>("dlg134");
  EXPECT_TRUE(batch->batchMode());
  EXPECT_TRUE(batch->findChild<QCheckBox*>("1328")->isChecked());
  const MemberList& members = w.app.document().members();
  std::vector<int> ticked = {0, 1};
  auto stats = BatchStatistics(std::span<const MemberRecord>(members.data(), 2), ticked);
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(batch->values().mean, stats->mean);
  EXPECT_EQ(batch->findChild<QLineEdit*>("1015")->text(), QString::asprintf("%.1f", stats->mean));
}

TEST(PaneCommands, AnEditInTheGridReachesTheMemberList) {
  Window w;
  w.Open({TableMember("一层梁", 10), TableMember("二层柱", 10)});
  auto* grid = w.frame->findChild<ReadingsGrid*>("dlg103");
  // FindGridColumn gives the grid's 1-based column, so calc - 1 addresses the model; 4.5 mm in
  // every area changes the estimated strength, and the list's column 3 must show the new value.
  const int calc = FindGridColumn(grid->model()->showCarbonation(), GridColumnKind::CalcCarbonation);
  const float before = w.Current().estimatedStrength;
  for (int area = 0; area < 10; ++area) {
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(area, calc - 1), "4.5", Qt::EditRole));
  }
  EXPECT_NE(w.Current().estimatedStrength, before);
  auto* list = w.frame->findChild<QTableView*>("1000");
  ASSERT_NE(list, nullptr);
  // Column 3 of the list shows the member's strength.
  EXPECT_EQ(list->model()->index(0, 3).data().toString(), QString::asprintf("%.1f", w.Current().estimatedStrength));
}

}  // namespace
}  // namespace korvane
