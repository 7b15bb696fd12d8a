// The strength charts as drawn in a pane as narrow as the chart's dock: every key of the
// legend is read whole, the class below the range included.

#include <gtest/gtest.h>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QTextDocumentFragment>
#include <cstring>

#include "calc/strength_chart.h"
#include "ui/panes/strength_charts.h"

namespace korvane {
namespace {

// A key's label as it reads: the legend takes labels as rich text.
QString Shown(const QLegendMarker* marker) { return QTextDocumentFragment::fromHtml(marker->label()).toPlainText(); }

// The texts the chart's scene draws.
QStringList DrawnTexts(QChartView& view) {
  QStringList texts;
  for (QGraphicsItem* item : view.scene()->items()) {
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
      texts << text->toPlainText();
    }
  }
  return texts;
}

// Each visible key's label is drawn whole (a label cut to "测区..." is not).
void ExpectWholeLegend(QChart* chart, int width) {
  QChartView view(chart);
  view.resize(width, 380);
  view.show();
  QApplication::processEvents();
  const QStringList drawn = DrawnTexts(view);
  int keys = 0;
  for (QLegendMarker* marker : chart->legend()->markers()) {
    if (!marker->isVisible()) continue;
    ++keys;
    EXPECT_FALSE(Shown(marker).isEmpty());
    EXPECT_TRUE(drawn.contains(Shown(marker))) << width << ": " << Shown(marker).toStdString();
  }
  EXPECT_GT(keys, 0);
}

MemberRecord TenAreas() {
  MemberRecord m = MakeEmptyMember();
  std::strcpy(m.name, "KL-1");
  std::memcpy(m.designGrade, "C30", 3);
  m.standard = 5;
  m.areaCount = 10;
  for (int i = 0; i < 10; ++i) {
    for (auto& reading : m.readings[i]) reading = 36;
    m.areaStrength[i] = i == 3 ? 8.5f : 30.0f + i;  // one area below the range
    m.convertedStrength[i] = m.areaStrength[i];
    m.coreStrength[i] = -1.0f;
    m.areaCarbonation[i] = 4;
  }
  m.meanStrength = -1.0f;
  m.estimatedStrength = 8.5f;
  return m;
}

TEST(StrengthCharts, MemberChartLegendIsReadWholeInANarrowPane) {
  for (int width : {420, 600}) ExpectWholeLegend(MakeMemberChart(MemberChartNumbers(TenAreas(), 10.0, 60.0)), width);
}

TEST(StrengthCharts, BatchChartLegendNamesTheClassBelowTheRange) {
  std::vector<MemberRecord> members(3, TenAreas());
  const std::vector<int> ticked = {0, 1, 2};
  const BatchChartData data = BatchChartNumbers(members, ticked, BatchSettings{});
  ASSERT_FALSE(data.bins.empty());
  ASSERT_EQ(data.bins.front().range, ChartRange::Below);
  QChart* chart = MakeBatchChart(data);
  bool named = false;
  for (QLegendMarker* marker : chart->legend()->markers()) {
    named = named || Shown(marker).startsWith(QStringLiteral("<10.0："));
  }
  EXPECT_TRUE(named);
  ExpectWholeLegend(chart, 420);
}

}  // namespace
}  // namespace korvane
