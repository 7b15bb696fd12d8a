/*
 * Builds a dock on the window's right holding two tabs, a chart view for the current member and
 * one for the batch, and adds the dock's show/hide action to the View menu. The batch panel's
 * signals drive the batch tab: a new batch replaces that tab's chart with a fresh histogram and
 * brings the dock forward at that tab, and a cleared batch leaves an empty chart. Run this after
 * the panes exist, since the panel is looked up among the window's children.
 */
#include "app/member_chart_pane.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>

#include "app/main_window.h"
#include "app/window_geometry.h"
#include "model/command_ids.h"
#include "ui/panes/batch_panel.h"
#include "ui/panes/member_chart_view.h"
#include "ui/panes/strength_charts.h"

namespace korvane {
namespace {

// Width in pixels the dock is first given along the window's horizontal axis.
constexpr int kInitialWidth = 420;
// A first-start window at least this wide holds the list, the whole grid and the chart.
constexpr int kRoomyWindowWidth = 1650;

// The view takes the new chart and the old one is deleted here, so each replacement frees the
// chart it displaces.
void ReplaceChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;  // setChart leaves the replaced chart to its caller
}

}  // namespace

void InstallMemberChartPane(MainWindow& window, OpenProject& app) {
  auto* dock = new QDockWidget(QStringLiteral("强度图"), &window);
  dock->setObjectName(QStringLiteral("2502"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  auto* tabs = new QTabWidget(dock);
  tabs->setObjectName(QStringLiteral("2505"));
  auto* member = new MemberChartView(app, tabs);
  auto* batch = new QChartView(tabs);
  batch->setObjectName(QStringLiteral("2503"));
  batch->setRenderHint(QPainter::Antialiasing);
  tabs->addTab(member, QStringLiteral("构件"));
  tabs->addTab(batch, QStringLiteral("检测批"));
  dock->setWidget(tabs);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  window.resizeDocks({dock}, {kInitialWidth}, Qt::Horizontal);
  QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  // The dock starts hidden when no screen is found, or when the first-start window size for the
  // available screen area is narrower than 1650; a size 1400 wide hides it, 1650 leaves it shown.
  if (!screen || FirstStartSize(screen->availableGeometry()).width() < kRoomyWindowWidth) dock->hide();

  QAction* toggle = dock->toggleViewAction();
  toggle->setObjectName(QStringLiteral("cmd%1").arg(cmd::kViewMemberChart));
  toggle->setText(QStringLiteral("强度图"));
  toggle->setStatusTip(QStringLiteral("显示或隐藏当前构件和检测批的强度图"));
  if (auto* view = window.findChild<QMenu*>(QStringLiteral("menuView"))) {
    view->addSeparator();
    view->addAction(toggle);
  }

  auto* panel = window.findChild<BatchPanel*>(QStringLiteral("dlg134"));
  if (!panel) return;
  // Both connections use the dock as their context object, so they are dropped when the dock is
  // destroyed; without the panel, the batch tab keeps its initial chart.
  QObject::connect(panel, &BatchPanel::batchCharted, dock, [dock, tabs, batch, panel] {
    ReplaceChart(batch, MakeBatchChart(panel->chartData()));
    dock->show();
    tabs->setCurrentWidget(batch);
  });
  // After a clear, the member tab is brought forward only if the batch tab was the one showing.
  QObject::connect(panel, &BatchPanel::batchChartCleared, dock, [tabs, batch, member] {
    ReplaceChart(batch, new QChart);
    if (tabs->currentWidget() == batch) tabs->setCurrentWidget(member);
  });
}

}  // namespace korvane
