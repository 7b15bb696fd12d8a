#include "print/member_chart_drawing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "print/print_texts.h"
#include "records/result_text.h"

namespace korvane {
namespace {

// The box a text takes on the page: [left, right) × [top, bottom).
struct TextBox {
  int left, right, top, bottom;
};

// A line of dashes: dash drawn, gap left, along (x1, y) … (x2, y); no pattern draws it whole.
// The line is left out where it would cross one of the boxes (a bar's value).
void DashedLine(Canvas& canvas, int x1, int x2, int y, const std::vector<int>& pattern,
                const std::vector<TextBox>& boxes) {
  auto draw = [&](int from, int to) {
    // The pieces of [from, to] outside every box the line passes through.
    std::vector<std::pair<int, int>> pieces = {{from, to}};
    for (const TextBox& b : boxes) {
      if (y < b.top || y >= b.bottom) continue;
      std::vector<std::pair<int, int>> kept;
      for (auto [a, z] : pieces) {
        if (z <= b.left || a >= b.right) {
          kept.push_back({a, z});
          continue;
        }
        if (a < b.left) kept.push_back({a, b.left});
        if (z > b.right) kept.push_back({b.right, z});
      }
      pieces = std::move(kept);
    }
    for (auto [a, z] : pieces) {
      if (z > a) canvas.Line(a, y, z, y);
    }
  };
  if (pattern.empty()) {
    draw(x1, x2);
    return;
  }
  int x = x1;
  for (std::size_t k = 0; x < x2; ++k) {
    const int step = std::max(1, pattern[k % pattern.size()]);
    if (k % 2 == 0) draw(x, std::min(x + step, x2));
    x += step;
  }
}

// Diagonal hatching of the rectangle, lines rising to the right every `step` units.
void Hatch(Canvas& canvas, int left, int top, int right, int bottom, int step) {
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return;
  // Lines x − left + (bottom − y) = c for c from step to w + h.
  for (int c = step; c < w + h; c += step) {
    const int x1 = left + std::max(0, c - h), y1 = bottom - std::min(c, h);
    const int x2 = left + std::min(c, w), y2 = bottom - std::max(0, c - w);
    canvas.Line(x1, y1, x2, y2);
  }
}

void Rectangle(Canvas& canvas, int left, int top, int right, int bottom) {
  canvas.Line(left, top, right, top);
  canvas.Line(right, top, right, bottom);
  canvas.Line(right, bottom, left, bottom);
  canvas.Line(left, bottom, left, top);
}

}  // namespace

void DrawMemberChart(PageContext& ctx, const MemberChartData& data, int top, int bottom) {
  Canvas& canvas = ctx.canvas;
  const int h = std::max(1, ctx.hb);  // the body font's character height
  FontSpec small = ctx.bodyFont;
  small.height = -std::max(1, h * 4 / 5);
  const int hs = -small.height;
  canvas.SetFont(ctx.bodyFont);

  // Title above, area numbers and labels below, strengths at the left, captions at the right.
  const int plotLeft = ctx.left() + 4 * hs;
  const int plotRight = ctx.right() - 9 * hs;
  const int plotTop = top + 2 * h;
  const int plotBottom = bottom - 2 * hs;
  if (plotRight <= plotLeft || plotBottom <= plotTop) return;
  ctx.Centered((plotLeft + plotRight) / 2, top + h / 3, data.title + "  测区强度换算值（MPa）", h);

  const double scale = (plotBottom - plotTop) / data.axisMax;
  auto yOf = [&](double v) { return plotBottom - static_cast<int>(std::lround(v * scale)); };

  // Axes and the strength scale every 10 MPa (5 on a short axis).
  canvas.SetFont(small);
  canvas.Line(plotLeft, plotTop, plotLeft, plotBottom);
  canvas.Line(plotLeft, plotBottom, plotRight, plotBottom);
  const double tick = data.axisMax > 20.0 ? 10.0 : 5.0;
  for (double v = 0.0; v <= data.axisMax + 1e-9; v += tick) {
    const int y = yOf(v);
    canvas.Line(plotLeft - hs / 2, y, plotLeft, y);
    ctx.RightAligned(plotLeft - hs / 2 - 2, y - hs / 2, FixedText(v, 0), hs / 2);
  }

  // Bars, each in a slot of its own; the label above the bar, the area's number below.
  const int n = static_cast<int>(data.bars.size());
  const double slot = n > 0 ? static_cast<double>(plotRight - plotLeft) / n : 0.0;
  const int hatchStep = std::max(2, static_cast<int>(std::lround(1.2 * ctx.pxPerMm)));
  std::vector<TextBox> labels;
  auto label = [&](int cx, int y, const std::string& text) {
    ctx.CenteredIn(cx, y, text, small, static_cast<int>(slot));
    // At most the slot wide (a wider text is drawn smaller), one small line high.
    const int width = std::min(static_cast<int>(slot), static_cast<int>(GbkWidth(text)) * hs / 2) + 2;
    labels.push_back({cx - width / 2, cx + width / 2 + 1, y - 1, y + hs + 1});
  };
  for (int i = 0; i < n; ++i) {
    const ChartBar& bar = data.bars[static_cast<std::size_t>(i)];
    const int x0 = plotLeft + static_cast<int>(std::lround(i * slot + slot * 0.2));
    const int x1 = plotLeft + static_cast<int>(std::lround((i + 1) * slot - slot * 0.2));
    const int cx = (x0 + x1) / 2;
    ctx.CenteredIn(cx, plotBottom + hs / 4, std::to_string(bar.area), small, static_cast<int>(slot));
    if (bar.range == ChartRange::None) {
      label(cx, plotBottom - hs - 2, bar.label);
      continue;
    }
    const int y = yOf(bar.height);
    Rectangle(canvas, x0, y, x1, plotBottom);
    if (bar.range != ChartRange::In) Hatch(canvas, x0, y, x1, plotBottom, hatchStep);
    label(cx, y - hs - 2, bar.label);
  }

  // The member's three values across the plot, captioned beyond its right end; captions of
  // lines close together are moved apart so that none covers another.
  std::vector<std::pair<int, const ChartLine*>> byHeight;
  for (const ChartLine& line : data.lines) byHeight.push_back({yOf(line.value), &line});
  std::sort(byHeight.begin(), byHeight.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  int nextFree = plotTop - hs;
  for (const auto& [y, line] : byHeight) {
    const int dash = std::max(2, static_cast<int>(std::lround(2.0 * ctx.pxPerMm)));
    const int dot = std::max(1, dash / 4);
    std::vector<int> pattern;
    if (line->kind == ChartLine::Kind::Estimated) pattern = {dash, dot * 2};
    if (line->kind == ChartLine::Kind::Grade) pattern = {dash, dot * 2, dot, dot * 2};
    // The lines pass behind the bars' values: a value is never struck through.
    DashedLine(canvas, plotLeft, plotRight, y, pattern, labels);
    const int captionY = std::max(y - hs / 2, nextFree);
    canvas.Text(plotRight + hs / 2, captionY, line->caption);
    nextFree = captionY + hs + 2;
  }
  canvas.SetFont(ctx.bodyFont);
}

}  // namespace korvane
