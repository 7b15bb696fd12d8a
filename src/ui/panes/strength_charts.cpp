#include "ui/panes/strength_charts.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace korvane {
namespace {

QString Utf8(const std::string& text) { return QString::fromStdString(text); }
// A legend draws its labels as rich text: "<10.0" would read as the start of a tag and vanish.
QString LegendText(const QString& text) { return text.toHtmlEscaped(); }

// The legend at the right, one key a line: each key keeps its whole text in a pane as narrow
// as the chart's dock (a row of keys below the plot cuts them to "测区…").
void PlaceLegend(QChart* chart) { chart->legend()->setAlignment(Qt::AlignRight); }

// The value lines: mean solid, estimate dashed, grade dash-dotted, the interval's limits dotted.
QPen LinePen(ChartLine::Kind kind) {
  switch (kind) {
    case ChartLine::Kind::Mean: return QPen(QColor(0x1f, 0x4e, 0x9e), 2, Qt::SolidLine);
    case ChartLine::Kind::Estimated: return QPen(QColor(0xc0, 0x39, 0x2b), 2, Qt::DashLine);
    case ChartLine::Kind::Grade: return QPen(QColor(0x1e, 0x84, 0x49), 2, Qt::DashDotLine);
    case ChartLine::Kind::Upper:
    case ChartLine::Kind::Lower: return QPen(QColor(0xc0, 0x39, 0x2b), 2, Qt::DotLine);
  }
  return QPen(Qt::black);
}

const QColor kBarColour(0x7f, 0xa7, 0xd6);
const QColor kOutOfRangeColour(0xe6, 0x7e, 0x22);

QLineSeries* Segment(const ChartLine& line, QPointF from, QPointF to) {
  auto* series = new QLineSeries;
  series->setName(LegendText(Utf8(line.caption)));
  series->setPen(LinePen(line.kind));
  series->append(from);
  series->append(to);
  return series;
}

QFont Smaller(const QFont& font, int pixels) {
  QFont f = font;
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

QChart* MakeMemberChart(const MemberChartData& data) {
  auto* chart = new QChart;
  chart->setTitle(Utf8(data.title).toHtmlEscaped() + QStringLiteral("  测区强度换算值（MPa）"));
  PlaceLegend(chart);

  // Two stacked sets: a bar is either in the range or, hatched, outside it.
  auto* inRange = new QBarSet(QStringLiteral("测区强度"));
  inRange->setColor(kBarColour);
  auto* outside = new QBarSet(QStringLiteral("超出换算范围"));
  outside->setBrush(QBrush(kOutOfRangeColour, Qt::BDiagPattern));
  outside->setBorderColor(kOutOfRangeColour);
  QStringList categories;
  for (const ChartBar& bar : data.bars) {
    const bool in = bar.range == ChartRange::In;
    inRange->append(in ? bar.height : 0.0);
    outside->append(in ? 0.0 : bar.height);
    // The area's number with its value as the grid shows it.
    categories << QStringLiteral("%1<br>%2").arg(bar.area).arg(Utf8(bar.label).toHtmlEscaped());
  }
  auto* bars = new QStackedBarSeries;
  bars->append(inRange);
  bars->append(outside);
  bars->setBarWidth(0.7);
  chart->addSeries(bars);
  // The key to the hatching only where some area needs it.
  if (outside->sum() == 0.0) {
    const auto markers = chart->legend()->markers(bars);
    if (markers.size() == 2) markers[1]->setVisible(false);
  }

  auto* areas = new QBarCategoryAxis;
  areas->append(categories);
  areas->setTitleText(QStringLiteral("测区"));
  auto* strength = new QValueAxis;
  strength->setRange(0.0, data.axisMax);
  strength->setTickType(QValueAxis::TicksDynamic);
  strength->setTickAnchor(0.0);
  strength->setTickInterval(data.axisMax > 20.0 ? 10.0 : 5.0);
  strength->setLabelFormat(QStringLiteral("%.0f"));
  strength->setTitleText(QStringLiteral("强度（MPa）"));
  chart->addAxis(areas, Qt::AlignBottom);
  chart->addAxis(strength, Qt::AlignLeft);
  bars->attachAxis(areas);
  bars->attachAxis(strength);
  if (data.bars.size() > 20) areas->setLabelsFont(Smaller(areas->labelsFont(), 9));

  // The lines run across every bar; their axis matches the categories' positions.
  const double n = static_cast<double>(data.bars.size());
  auto* across = new QValueAxis;
  across->setRange(-0.5, n - 0.5);
  across->setVisible(false);
  chart->addAxis(across, Qt::AlignTop);
  for (const ChartLine& line : data.lines) {
    QLineSeries* series = Segment(line, {-0.5, line.value}, {n - 0.5, line.value});
    chart->addSeries(series);
    series->attachAxis(across);
    series->attachAxis(strength);
  }
  return chart;
}

QChart* MakeBatchChart(const BatchChartData& data) {
  auto* chart = new QChart;
  QString title = QStringLiteral("检测批测区强度分布（%1个构件，%2个测区）").arg(data.memberCount).arg(data.areaCount);
  if (!data.note.empty()) title += QStringLiteral("<br><small>%1</small>").arg(Utf8(data.note).toHtmlEscaped());
  chart->setTitle(title);
  PlaceLegend(chart);

  auto* strength = new QValueAxis;
  double xMin = data.xMin, xMax = data.xMax;
  for (const HistogramBin& bin : data.bins) {
    xMin = std::min(xMin, bin.from);
    xMax = std::max(xMax, bin.to);
  }
  strength->setRange(xMin, xMax);
  strength->setTickType(QValueAxis::TicksDynamic);
  strength->setTickAnchor(0.0);
  strength->setTickInterval(xMax - xMin > 40.0 ? 10.0 : 5.0);
  strength->setLabelFormat(QStringLiteral("%.0f"));
  strength->setTitleText(QStringLiteral("测区强度（MPa）"));
  auto* counts = new QValueAxis;
  counts->setRange(0.0, data.countMax + 0.5);
  counts->setLabelFormat(QStringLiteral("%.0f"));
  counts->setTickType(QValueAxis::TicksDynamic);
  counts->setTickAnchor(0.0);
  counts->setTickInterval(std::max(1, data.countMax / 8));
  counts->setTitleText(QStringLiteral("测区数"));
  chart->addAxis(strength, Qt::AlignBottom);
  chart->addAxis(counts, Qt::AlignLeft);

  // The classes as one filled outline; the areas outside the range hatched at either end.
  auto addArea = [&](QLineSeries* outline, const QString& name, const QBrush& brush, const QColor& border) {
    auto* area = new QAreaSeries(outline);
    area->setName(name);
    area->setBrush(brush);
    area->setPen(QPen(border, 1));
    chart->addSeries(area);
    area->attachAxis(strength);
    area->attachAxis(counts);
  };
  auto* histogram = new QLineSeries;
  bool anyIn = false;
  for (const HistogramBin& bin : data.bins) {
    if (bin.range != ChartRange::In) {
      auto* outline = new QLineSeries;
      *outline << QPointF(bin.from, 0) << QPointF(bin.from, bin.count) << QPointF(bin.to, bin.count)
               << QPointF(bin.to, 0);
      addArea(outline, LegendText(QStringLiteral("%1：%2个测区").arg(Utf8(bin.label)).arg(bin.count)),
              QBrush(kOutOfRangeColour, Qt::BDiagPattern), kOutOfRangeColour);
      continue;
    }
    anyIn = true;
    *histogram << QPointF(bin.from, 0) << QPointF(bin.from, bin.count) << QPointF(bin.to, bin.count)
               << QPointF(bin.to, 0);
  }
  if (anyIn) {
    addArea(histogram, QStringLiteral("测区数（组距%1）").arg(data.binWidth), QBrush(kBarColour),
            kBarColour.darker(130));
  } else {
    delete histogram;
  }

  if (!data.curve.empty()) {
    auto* curve = new QLineSeries;
    curve->setName(QStringLiteral("正态分布曲线"));
    curve->setPen(QPen(QColor(0x6c, 0x34, 0x83), 2));
    for (const CurvePoint& p : data.curve) curve->append(p.x, p.y);
    chart->addSeries(curve);
    curve->attachAxis(strength);
    curve->attachAxis(counts);
  }
  for (const ChartLine& line : data.lines) {
    QLineSeries* series = Segment(line, {line.value, 0.0}, {line.value, data.countMax + 0.5});
    chart->addSeries(series);
    series->attachAxis(strength);
    series->attachAxis(counts);
  }
  return chart;
}

}  // namespace korvane
