#pragma once
// The strength pictures as Qt charts, drawn from the numbers of calc/strength_chart: a
// member's area strengths as bars with its mean, estimated strength and design grade, and a
// batch's histogram with the fitted normal curve.

#include "calc/strength_chart.h"

class QChart;

namespace korvane {

// New charts; the caller (usually a QChartView) takes ownership.
QChart* MakeMemberChart(const MemberChartData& data);
QChart* MakeBatchChart(const BatchChartData& data);

// The pictures' size in the documentation and from --screenshot --chart.
inline constexpr int kChartPictureWidth = 960;
inline constexpr int kChartPictureHeight = 540;

}  // namespace korvane
