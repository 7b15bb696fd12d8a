#pragma once
// The member's strength chart on a printed page, in lines and texts only, so that a PDF keeps
// it sharp at any zoom: the area strengths as bars (areas outside the range hatched and
// labelled "<10.0" / ">60.0"), the mean as a solid line, the estimated strength dashed and
// the design grade dash-dotted, each captioned at the right.

#include "calc/strength_chart.h"
#include "print/page_context.h"

namespace korvane {

// Height of the chart on paper; it takes as many rows as this needs.
inline constexpr int kPrintedChartMm = 70;

// Draws the chart into the box of the frame's width from top to bottom (device units), in
// the body font.
void DrawMemberChart(PageContext& ctx, const MemberChartData& data, int top, int bottom);

}  // namespace korvane
