#include "app/member_chart_pane.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "ui/member_chart_view.h"

namespace korvane {

namespace {
constexpr int kInitialWidth = 420;
}  // namespace

void InstallMemberChartPane(MainWindow& window, Application& app) {
  auto* dock = new QDockWidget(QStringLiteral("强度图"), &window);
  dock->setObjectName(QStringLiteral("2502"));
  dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
  dock->setWidget(new MemberChartView(app, dock));
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  window.resizeDocks({dock}, {kInitialWidth}, Qt::Horizontal);

  QAction* toggle = dock->toggleViewAction();
  toggle->setObjectName(QStringLiteral("cmd%1").arg(cmd::kViewMemberChart));
  toggle->setText(QStringLiteral("强度图"));
  toggle->setStatusTip(QStringLiteral("显示或隐藏当前构件的测区强度图"));
  if (auto* view = window.findChild<QMenu*>(QStringLiteral("menuView"))) {
    view->addSeparator();
    view->addAction(toggle);
  }
}

}  // namespace korvane
