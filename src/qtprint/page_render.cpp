/*
 * Draws a composed job onto a Qt paint device. MetricsOf and A4Layout describe the page the
 * composer measures against. RenderPagesWithProgress clamps the requested range to the composer's
 * page count and draws each page through one painter and one PainterCanvas. It starts a new device
 * page before every page after the first.
 */
#include "qtprint/page_render.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qtprint/painter_canvas.h"

namespace korvane {

DeviceMetrics MetricsOf(const QPageLayout& layout, int dpi) {
  const QRect pixels = layout.paintRectPixels(dpi);
  DeviceMetrics m;
  m.widthPx = pixels.width();
  m.heightPx = pixels.height();
  m.heightMm = static_cast<int>(layout.paintRect(QPageLayout::Millimeter).height());
  m.dpiY = dpi;
  m.screenDpi = 96;
  return m;
}

QPageLayout A4Layout(const PrintConfig& config) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     config.landscape == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int RuleWidth(const DeviceMetrics& d) {
  // The rule width is 0.1 mm in device units: 3508 units over 297 mm gives about 1.18, which
  // rounds to 1. A device without a size gives 1.
  return static_cast<int>(std::lround(d.heightMm > 0 ? 0.1 * d.heightPx / d.heightMm : 1));
}

bool RenderPages(const PageComposer& composer, QPagedPaintDevice& device, int from, int to) {
  return RenderPagesWithProgress(composer, device, from, to, {}) == RenderOutcome::Done;
}

RenderOutcome RenderPagesWithProgress(const PageComposer& composer, QPagedPaintDevice& device,
                                      int from, int to, const PageProgress& progress) {
  const int count = composer.PageCount();
  if (from <= 0 && to <= 0) {
    from = 1;
    to = count;
  }
  from = std::max(1, from);
  // A `to` of 0 or below means the last page. A `to` past the count is cut back, and a `from`
  // above `to` draws no page.
  to = std::min(count, to <= 0 ? count : to);
  QPainter painter;
  if (!painter.begin(&device)) return RenderOutcome::Failed;
  const DeviceMetrics& d = composer.job().device;
  PainterCanvas canvas(painter, d.dpiY, RuleWidth(d));
  const int total = std::max(0, to - from + 1);
  for (int p = from; p <= to; ++p) {
    if (p > from) device.newPage();
    composer.DrawPage(p, canvas);
    if (progress && !progress(p - from + 1, total)) {
      painter.end();
      return RenderOutcome::Cancelled;
    }
  }
  painter.end();
  return RenderOutcome::Done;
}

}  // namespace korvane
