// The member's strength chart under its calculation table: drawn in lines and texts with the
// member's values, absent with the setting off, and kept whole on one page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "print/page_composer.h"
#include "print/member_chart_drawing.h"
#include "print/page_geometry.h"
#include "print/print_test_support.h"
#include "print/print_texts.h"
#include "settings/member_chart_setting.h"

namespace korvane {
namespace {

using test::DefaultJob;
using test::DrawPage;
using test::SampleMember;

constexpr std::string_view kChartTitle = "梁1  测区强度换算值（MPa）";

// The sample member with its first area below the range and the others 21.0, 22.0, ….
PrintJob ChartJob(int areas, bool chart) {
  PrintJob job = DefaultJob();
  job.config.printSummary = 0;
  job.config.printCalibration = 0;
  SetPrintsMemberChart(job.config, chart);
  MemberRecord m = SampleMember("梁1", areas);
  m.areaStrength[0] = 8.0f;
  for (int k = 1; k < areas; ++k) m.areaStrength[k] = 20.0f + static_cast<float>(k);
  job.members = {m};
  return job;
}

PageComposer Compose(PrintJob job) {
  auto composer = PageComposer::Create(std::move(job));
  EXPECT_TRUE(composer.ok()) << composer.error();
  return std::move(composer).value();
}

int DiagonalLines(const RecordingCanvas& canvas) {
  int n = 0;
  for (const CanvasCall& line : canvas.Lines()) n += line.x1 != line.x2 && line.y1 != line.y2;
  return n;
}

TEST(MemberChartPrint, UnderTheCalculationTableWithTheMembersValues) {
  const PageComposer off = Compose(ChartJob(3, false));
  const PageComposer on = Compose(ChartJob(3, true));
  ASSERT_EQ(off.PageCount(), 1);
  ASSERT_EQ(on.PageCount(), 1);  // 4 + 8 rows of tables and 9 of the chart fit on one page

  const RecordingCanvas without = DrawPage(off, 1);
  EXPECT_FALSE(without.HasText(kChartTitle));
  EXPECT_EQ(DiagonalLines(without), 0);

  const RecordingCanvas with = DrawPage(on, 1);
  const CanvasCall* title = with.FindText(kChartTitle);
  ASSERT_NE(title, nullptr);
  // Below every text of the tables: the tables end where the chart's rows begin.
  const PageFrame frame = MarginFrame(on.job().config, on.job().device);
  int tablesBottom = 0;
  for (const CanvasCall& text : without.Texts()) {
    if (text.y1 < frame.bottom - 100) tablesBottom = std::max(tablesBottom, text.y1);
  }
  EXPECT_GT(title->y1, tablesBottom);
  // The chart's texts: the areas' numbers and values as the tables print them, the lines'
  // captions from the member's results.
  std::vector<std::string> chartTexts;
  for (const CanvasCall& text : with.Texts()) {
    if (text.y1 >= title->y1) chartTexts.push_back(text.text);
  }
  for (const char* expected : {"1", "2", "3", "<10.0", "21.0", "22.0", "平均值 25.0", "推定值 22.5",
                               "设计等级 C30"}) {
    EXPECT_NE(std::find(chartTexts.begin(), chartTexts.end(), expected), chartTexts.end()) << expected;
  }
  // The area below the range is hatched; the rest of the drawing is upright lines.
  EXPECT_GT(DiagonalLines(with), 0);
  // Nothing of the chart reaches below its rows: 9 rows of 8 mm from the table's end.
  const int rows = (kPrintedChartMm + on.job().config.rowHeight - 1) / on.job().config.rowHeight;
  EXPECT_EQ(on.MemberRowTotal(0), off.MemberRowTotal(0) + rows);
  // The chart is the page's last drawing: every line after its title lies within its rows.
  const int chartTop = title->y1 - 80;
  int chartLines = 0;
  for (auto call = with.calls.begin() + (title - &with.calls[0]); call != with.calls.end(); ++call) {
    if (call->kind != CanvasCall::Kind::Line) continue;
    ++chartLines;
    EXPECT_GE(std::min(call->y1, call->y2), chartTop);
    EXPECT_LE(std::max(call->y1, call->y2), chartTop + rows * 80 + 80);
  }
  EXPECT_GT(chartLines, 3 * 4);  // at least the three bars' outlines
}

TEST(MemberChartPrint, AChartThatDoesNotFitStartsTheNextPageWhole) {
  // 10 areas: 11 + 15 table rows of 32; the chart's 9 rows go to a page of their own.
  const PageComposer off = Compose(ChartJob(10, false));
  const PageComposer on = Compose(ChartJob(10, true));
  ASSERT_EQ(off.PageCount(), 1);
  ASSERT_EQ(on.PageCount(), 2);
  EXPECT_FALSE(DrawPage(on, 1).HasText(kChartTitle));
  const RecordingCanvas second = DrawPage(on, 2);
  const CanvasCall* title = second.FindText(kChartTitle);
  ASSERT_NE(title, nullptr);
  // The first page still holds every table row it held without the chart (its number says
  // "共2页" instead of "共1页", nothing else differs).
  auto withoutNumber = [](const RecordingCanvas& page) {
    std::vector<std::string> texts;
    for (const auto& c : page.Texts()) {
      if (!c.text.starts_with("第1页")) texts.push_back(c.text);
    }
    return texts;
  };
  EXPECT_EQ(withoutNumber(DrawPage(on, 1)), withoutNumber(DrawPage(off, 1)));
  EXPECT_TRUE(DrawPage(on, 1).HasText("第1页 共2页"));
  // Page 2 starts with the chart at the top of the frame.
  const PageFrame frame = MarginFrame(on.job().config, on.job().device);
  EXPECT_LT(title->y1, frame.top + 8 * 10 * 2);
}

TEST(MemberChartPrint, NoLineStrikesThroughABarsValue) {
  // Bars of 24.0 … 26.5 under the mean of 25.0: their values stand where the mean's line runs.
  PrintJob job = ChartJob(6, true);
  for (int k = 0; k < 6; ++k) job.members[0].areaStrength[k] = 24.0f + 0.5f * static_cast<float>(k);
  const RecordingCanvas page = DrawPage(Compose(job), 1);
  const CanvasCall* title = page.FindText(kChartTitle);
  ASSERT_NE(title, nullptr);
  int values = 0, struck = 0;
  for (const CanvasCall& text : page.Texts()) {
    if (text.y1 < title->y1 || text.text.size() != 4 || text.text[2] != '.') continue;
    ++values;
    const int h = -text.font.height;
    const int right = text.x1 + static_cast<int>(GbkWidth(text.text)) * h / 2;
    for (const CanvasCall& line : page.Lines()) {
      if (line.y1 != line.y2 || line.y1 <= text.y1 || line.y1 >= text.y1 + h) continue;
      const int from = std::min(line.x1, line.x2), to = std::max(line.x1, line.x2);
      if (from < right && to > text.x1) ++struck;
    }
  }
  EXPECT_EQ(values, 6);
  EXPECT_EQ(struck, 0);
}

TEST(MemberChartPrint, TheCustomerLayoutHasNoChart) {
  PrintJob job = ChartJob(3, true);
  job.config.printFormat = 1;
  const PageComposer composer = Compose(job);
  for (int p = 1; p <= composer.PageCount(); ++p) EXPECT_FALSE(DrawPage(composer, p).HasText(kChartTitle));
}

}  // namespace
}  // namespace korvane
