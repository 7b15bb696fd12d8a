// The strength charts in the real window: the member chart beside the readings grid follows
// the current member, its edits and undo; 计算批构件 shows the batch's histogram; the
// screenshot command draws either chart into a PNG.

#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDockWidget>
#include <QTabWidget>
#include <QImage>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/window_fixture.h"
#include "app/window_geometry.h"
#include "model/command_ids.h"
#include "model/edit_history.h"
#include "settings/member_chart_setting.h"
#include "settings/print_config_file.h"
#include "ui/dialogs/print_setup_dialog.h"
#include "ui/panes/batch_panel.h"
#include "ui/panes/member_chart_view.h"
#include "ui/panes/strength_charts.h"

namespace korvane {
namespace {

using test::TempDir;
using test::Window;

// Has the command-line tool write a demo data file into the temporary folder and returns its path.
// The path is wrapped in single quotes for the shell, and the tool's output is discarded. EXPECT
// (not ASSERT) lets the path return even if the tool failed.
std::string DemoFile(const TempDir& dir) {
  std::string path = dir.file("演示.KVRA");
  std::string command = std::string(KORVANE_BIN_DIR) + "/korvane-cli demo '" + path + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

// The member's area strengths as the readings grid shows them (national range 10 … 60).
std::vector<std::string> ExpectedLabels(const MemberRecord& m) {
  // The raw value is compared before formatting. For example, 9.96 gives "<10.0" even though
  // "%.1f" would print "10.0", and 60.04 gives ">60.0".
  std::vector<std::string> labels;
  // Only the first areaCount entries of areaStrength belong to the member.
  for (int i = 0; i < m.areaCount; ++i) {
    const double v = m.areaStrength[i];
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    labels.push_back(v < 10.0 ? "<10.0" : v > 60.0 ? ">60.0" : text);
  }
  return labels;
}

// Reads the labels from the view's chart data, shown(), rather than from the drawn chart.
std::vector<std::string> ShownLabels(const MemberChartView& view) {
  std::vector<std::string> labels;
  for (const ChartBar& bar : view.shown().bars) labels.push_back(bar.label);
  return labels;
}

// A member switch, an edit and an undo must each be followed by processEvents before the view
// shows the change.
TEST(MemberChartWindow, FollowsTheCurrentMemberItsEditsAndUndo) {
  TempDir dir;
  Window w(DemoFile(dir));
  auto* view = w.frame->findChild<MemberChartView*>(QStringLiteral("2501"));
  ASSERT_NE(view, nullptr);
  QAction* toggle = w.Cmd(cmd::kViewMemberChart);
  ASSERT_NE(toggle, nullptr);
  // The test screen is small: a first start leaves the grid the room and the pane hidden.
  ASSERT_FALSE(view->isVisible());
  // The view's visibility changes only after the event loop runs.
  toggle->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(view->isVisible());
  const MemberList& members = w.app.document().members();
  ASSERT_GE(members.GetSize(), 2);
  // Before any switch, the pane shows the document's current member.
  EXPECT_EQ(view->shownMember(), w.app.document().currentMember());
  EXPECT_EQ(ShownLabels(*view), ExpectedLabels(members.ElementAt(w.app.document().currentMember())));

  w.app.SetCurrentMember(1);
  QApplication::processEvents();
  EXPECT_EQ(view->shownMember(), 1);
  EXPECT_EQ(ShownLabels(*view), ExpectedLabels(members.ElementAt(1)));
  // The title is the chart data's title with the fixed unit suffix appended.
  EXPECT_EQ(view->chart()->title().toStdString(),
            view->shown().title + "  测区强度换算值（MPa）");
  // Kept so the test can show that the undo below brings back this exact label.
  const std::string before = ShownLabels(*view)[0];

  // Readings of the first area raised by ten: the area converts to another strength.
  {
    // The Step groups the edit under one history entry, which closes at the end of this block, so
    // one Undo reverts the whole edit.
    EditHistory::Step step(w.app.history(), QStringLiteral("测试"));
    w.app.EditCurrentMember([](MemberRecord& m) {
      // Each reading of area 0 is raised by ten and cast back to uint8_t, which keeps the low 8
      // bits.
      for (auto& r : m.readings[0]) r = static_cast<uint8_t>(r + 10);
    });
  }
  QApplication::processEvents();
  const std::string after = ShownLabels(*view)[0];
  EXPECT_NE(after, before);
  EXPECT_EQ(ShownLabels(*view), ExpectedLabels(members.ElementAt(1)));
  const ChartLine* mean = view->shown().Find(ChartLine::Kind::Mean);
  // The mean line is checked only when the member's meanStrength is not negative.
  if (members.ElementAt(1).meanStrength >= 0) {
    ASSERT_NE(mean, nullptr);
    EXPECT_NEAR(mean->value, members.ElementAt(1).meanStrength, 1e-5);
  }

  // Undo restores the readings, and the chart must follow without a member switch.
  w.app.history().Undo();
  QApplication::processEvents();
  EXPECT_EQ(ShownLabels(*view)[0], before);

  // 查看 → 强度图 hides the pane; shown again it has caught up with a member switch.
  EXPECT_TRUE(toggle->isChecked());
  toggle->trigger();
  QApplication::processEvents();
  EXPECT_FALSE(view->isVisible());
  // The switch happens while the pane is hidden, so the view must catch up once it is shown again.
  w.app.SetCurrentMember(0);
  toggle->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->shownMember(), 0);
  EXPECT_EQ(ShownLabels(*view), ExpectedLabels(members.ElementAt(0)));
}

// The dock's hidden state is saved with the window geometry and restored into a fresh window. Both
// directions are checked: shown over hidden, and hidden over shown.
TEST(MemberChartWindow, ShownOrHiddenAsTheLastRunLeftIt) {
  Window first;
  auto* dock = first.frame->findChild<QDockWidget*>(QStringLiteral("2502"));
  ASSERT_NE(dock, nullptr);
  ASSERT_TRUE(dock->isHidden());
  first.Cmd(cmd::kViewMemberChart)->trigger();
  QApplication::processEvents();
  ASSERT_FALSE(dock->isHidden());
  // Written into the first window's data folder; the second window restores from that same folder.
  SaveWindowGeometry(*first.frame, first.dataDir);

  Window second;
  auto* again = second.frame->findChild<QDockWidget*>(QStringLiteral("2502"));
  ASSERT_TRUE(again->isHidden());
  // Restoring must also leave the menu toggle checked, not just show the dock.
  ASSERT_TRUE(RestoreWindowGeometry(*second.frame, first.dataDir));
  QApplication::processEvents();
  EXPECT_FALSE(again->isHidden());
  EXPECT_TRUE(second.Cmd(cmd::kViewMemberChart)->isChecked());

  second.Cmd(cmd::kViewMemberChart)->trigger();
  SaveWindowGeometry(*second.frame, second.dataDir);
  Window third;
  // The third window starts hidden, so the pane is shown first; only then can the restore be seen
  // hiding it.
  third.Cmd(cmd::kViewMemberChart)->trigger();  // shown, to see the kept state hide it
  ASSERT_TRUE(RestoreWindowGeometry(*third.frame, second.dataDir));
  QApplication::processEvents();
  EXPECT_TRUE(third.frame->findChild<QDockWidget*>(QStringLiteral("2502"))->isHidden());
}

// Running the batch command shows the dock on the batch histogram tab. Turning batch mode off
// empties that chart and moves away from its tab.
TEST(BatchChartWindow, ShownWithTheBatchEvaluation) {
  TempDir dir;
  Window w(DemoFile(dir));
  auto* panel = w.frame->findChild<BatchPanel*>(QStringLiteral("dlg134"));
  ASSERT_NE(panel, nullptr);
  auto* dock = w.frame->findChild<QDockWidget*>(QStringLiteral("2502"));
  auto* tabs = w.frame->findChild<QTabWidget*>(QStringLiteral("2505"));
  auto* view = w.frame->findChild<QChartView*>(QStringLiteral("2503"));
  ASSERT_TRUE(dock && tabs && view);
  EXPECT_TRUE(dock->isHidden());
  // Ticks the first three members as the batch.
  for (int i = 0; i < 3; ++i) w.app.SetTicked(i, true);
  panel->RunBatchCommand();  // what 计算批构件 runs (the menu offers it once a file was opened by Open)
  QApplication::processEvents();
  // 计算批构件 brings up the pane at the batch's histogram.
  EXPECT_FALSE(dock->isHidden());
  EXPECT_EQ(tabs->currentWidget(), view);
  EXPECT_TRUE(view->chart()->title().contains(QStringLiteral("3个构件")));
  EXPECT_FALSE(view->chart()->series().isEmpty());
  // Every area of the ticked members falls into exactly one bin, so the bin counts must add up to
  // the total area count.
  int areas = 0;
  for (int i = 0; i < 3; ++i) areas += w.app.document().members().ElementAt(i).areaCount;
  EXPECT_EQ(panel->chartData().memberCount, 3);
  EXPECT_EQ(panel->chartData().areaCount, areas);
  int counted = 0;
  for (const HistogramBin& bin : panel->chartData().bins) counted += bin.count;
  EXPECT_EQ(counted, areas);
  // The panel's mean is the chart's mean line.
  if (!panel->values().outOfRange) {
    const ChartLine* mean = panel->chartData().Find(ChartLine::Kind::Mean);
    ASSERT_NE(mean, nullptr);
    EXPECT_NEAR(mean->value, panel->values().mean, 1e-9);
  }
  // With three members ticked, the note says the batch is short of the ten members needed for
  // batch testing.
  EXPECT_NE(panel->chartData().note.find("少于按批检测的10个"), std::string::npos);

  // Batch mode off: no histogram of a batch that is no longer evaluated.
  auto* mode = panel->findChild<QCheckBox*>(QStringLiteral("1328"));
  ASSERT_NE(mode, nullptr);
  // Clicking the checkbox turns batch mode off.
  mode->click();
  QApplication::processEvents();
  EXPECT_TRUE(view->chart()->series().isEmpty());
  EXPECT_NE(tabs->currentWidget(), view);
}

// --chart takes only "member" or "batch". A near miss, an empty value and a missing value are all
// refused.
TEST(ChartScreenshot, TheChartOptionNamesMemberOrBatch) {
  auto member = ParseStartupArguments({"korvane", "--screenshot", "o.png", "--chart", "member", "--select", "1", "a.KVRA"});
  ASSERT_TRUE(member.ok()) << member.error();
  EXPECT_EQ(member->chart, "member");
  EXPECT_EQ(member->select, 1);
  EXPECT_EQ(member->commandLine, "a.KVRA");
  auto batch = ParseStartupArguments({"korvane", "--screenshot", "o.png", "--chart", "batch", "--tick", "0,2"});
  ASSERT_TRUE(batch.ok());
  EXPECT_EQ(batch->chart, "batch");
  for (const char* bad : {"members", ""}) {
    EXPECT_FALSE(ParseStartupArguments({"korvane", "--screenshot", "o.png", "--chart", bad}).ok()) << bad;
  }
  EXPECT_FALSE(ParseStartupArguments({"korvane", "--screenshot", "o.png", "--chart"}).ok());
}

// The checkbox in print setup is saved both in the application's config and in prtcfg.cfg, and a
// new dialog reads it back.
TEST(MemberChartPrintSetting, ChosenInPrintSetupAndKeptInPrtcfg) {
  Window w;
  const std::string path = w.dataDir + "prtcfg.cfg";
  {
    // The dialog is scoped so that it is destroyed before the config and the file are checked.
    PrintSetupDialog dialog(w.app.printConfig(), path, w.frame.get());
    auto* box = dialog.page(0)->findChild<QCheckBox*>(QStringLiteral("2504"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());  // a new installation prints no chart
    box->setChecked(true);
    // Button "1" accepts the dialog, which stores the choice.
    dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
  }
  EXPECT_TRUE(PrintsMemberChart(w.app.printConfig()));
  // Reloading from the file shows that the choice was written to disk.
  EXPECT_TRUE(PrintsMemberChart(LoadPrintConfig(path)));
  PrintSetupDialog again(w.app.printConfig(), path, w.frame.get());
  auto* box = again.page(0)->findChild<QCheckBox*>(QStringLiteral("2504"));
  EXPECT_TRUE(box->isChecked());
  // The record-sheet layout has no chart: the switch keeps its value but cannot be changed.
  again.page(0)->findChild<QComboBox*>(QStringLiteral("1366"))->setCurrentIndex(1);
  EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(box->isChecked());
}

// Returns -1 when the child is still running after 120 s; in that case errors is left as it was.
// Otherwise errors receives the child's stderr.
int RunKorvane(const QStringList& args, QString* errors) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(KORVANE_BIN_DIR "/korvane"), args);
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return -1;
  }
  *errors = QString::fromUtf8(process.readAllStandardError());
  return process.exitCode();
}

TEST(ChartScreenshot, WritesAPngOfThePictureSize) {
  TempDir dir;
  const std::string file = DemoFile(dir);
  std::string data = dir.file("data");
  std::filesystem::create_directories(data);
  std::filesystem::copy(std::string(KORVANE_BIN_DIR) + "/Info", data + "/Info",
                        std::filesystem::copy_options::recursive);
  // scene[1] ("member" or "batch") is also used as the picture's file name.
  const QStringList scenes[] = {{"--chart", "member", "--select", "1"}, {"--chart", "batch", "--tick", "0,1,2"}};
  for (const QStringList& scene : scenes) {
    const std::string png = dir.file(scene[1].toStdString() + ".png");
    QString errors;
    QStringList args = {"--app-dir", QString::fromStdString(data), "--screenshot", QString::fromStdString(png)};
    args << scene << QString::fromStdString(file);
    ASSERT_EQ(RunKorvane(args, &errors), 0) << errors.toStdString();
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull()) << png;
    // The picture has a fixed size whatever screen or window size applies.
    EXPECT_EQ(image.width(), kChartPictureWidth);
    EXPECT_EQ(image.height(), kChartPictureHeight);
  }
  // A batch without ticked members has no picture, and says why.
  QString errors;
  const std::string none = dir.file("none.png");
  // Here --chart batch is given without --tick, so no member is ticked; the run exits with 1 and
  // no file is created.
  EXPECT_EQ(RunKorvane({"--app-dir", QString::fromStdString(data), "--screenshot", QString::fromStdString(none),
                        "--chart", "batch", QString::fromStdString(file)},
                       &errors),
            1);
  EXPECT_TRUE(errors.contains(QStringLiteral("没有勾选的构件"))) << errors.toStdString();
  EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace
}  // namespace korvane
