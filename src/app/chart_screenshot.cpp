/*
 * Renders the current member's chart, or for any other kind the batch histogram of the ticked
 * members, into an off-screen view of kChartPictureWidth × kChartPictureHeight pixels, then grabs
 * the view and saves the picture.
 */
#include "app/chart_screenshot.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QPixmap>
#include <memory>

#include "app/screenshot_file.h"
#include "calc/strength_chart.h"
#include "model/open_project.h"
#include "ui/panes/member_chart_view.h"
#include "ui/panes/strength_charts.h"

namespace korvane {

Status RenderChartScreenshot(OpenProject& app, const std::string& kind, const std::string& path) {
  std::unique_ptr<QChartView> view;
  if (kind == "member") {
    if (!app.document().hasCurrentMember()) return Error{"没有可以画图的构件"};
    view = std::make_unique<MemberChartView>(app);
  } else {
    const std::vector<int> ticked = app.TickedMembers();
    if (ticked.empty()) return Error{"没有勾选的构件：用 --tick 选出检测批"};
    const MemberList& members = app.document().members();
    std::span<const MemberRecord> all(members.data(), static_cast<std::size_t>(members.GetSize()));
    const SettingsRecord& s = app.settings();
    // A basisIndex above 2 is replaced with 0, so the batch numbers only ever get basis 0, 1 or 2.
    const BatchSettings settings{s.basisIndex <= 2 ? s.basisIndex : 0, s.confidenceIndex, s.quantileIndex};
    view = std::make_unique<QChartView>();
    view->setRenderHint(QPainter::Antialiasing);
    // setChart hands ownership of the new chart to the view but releases the old one without
    // freeing it, so the chart the view made itself is deleted by hand afterwards.
    QChart* empty = view->chart();
    view->setChart(MakeBatchChart(BatchChartNumbers(all, ticked, settings)));
    delete empty;
  }
  view->resize(kChartPictureWidth, kChartPictureHeight);
  // Showing the view and processing events lets it lay out and paint before grab() takes the
  // picture.
  view->show();
  QApplication::processEvents();
  return SaveScreenshot(view->grab(), path);
}

}  // namespace korvane
