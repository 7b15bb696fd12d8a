#include "calc/strength_chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/batch_evaluation.h"
#include "calc/carbonation.h"
#include "calc/evaluate_member.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/result_text.h"

namespace korvane {
namespace {

// Strengths within this of a range edge count as on it (stored values are floats).
constexpr double kEdgeTolerance = 0.00001;
// Class widths a reader takes in at a glance.
constexpr double kNiceWidths[] = {0.5, 1.0, 2.0, 2.5, 5.0, 10.0, 20.0};

ChartRange RangeOf(double v, double low, double high) {
  if (!(v >= low - kEdgeTolerance)) return ChartRange::Below;
  if (v > high + kEdgeTolerance) return ChartRange::Above;
  return ChartRange::In;
}

double RoundUpTo(double v, double step) { return std::ceil(v / step - 1e-9) * step; }

const ChartLine* FindLine(const std::vector<ChartLine>& lines, ChartLine::Kind kind) {
  for (const ChartLine& line : lines) {
    if (line.kind == kind) return &line;
  }
  return nullptr;
}

// The design grade shared by the members, or 0 when they differ or have none.
int CommonGrade(std::span<const MemberRecord> members, std::span<const int> ticked) {
  int grade = -1;
  for (int i : ticked) {
    if (i < 0 || static_cast<std::size_t>(i) >= members.size()) continue;
    const int g = GradeNumber(members[static_cast<std::size_t>(i)]);
    if (grade >= 0 && g != grade) return 0;
    grade = g;
  }
  return std::max(grade, 0);
}

ChartLine GradeLine(int grade) {
  return {ChartLine::Kind::Grade, static_cast<double>(grade), "设计等级 C" + std::to_string(grade)};
}

}  // namespace

const ChartLine* MemberChartData::Find(ChartLine::Kind kind) const { return FindLine(lines, kind); }
const ChartLine* BatchChartData::Find(ChartLine::Kind kind) const { return FindLine(lines, kind); }

MemberChartData MemberChartNumbers(const MemberRecord& m, double low, double high) {
  MemberChartData data;
  data.title = FieldUtf8(m.name);
  data.low = low;
  data.high = high;
  const int decimals = (m.standard == 3 || m.standard == 4) ? 2 : 1;
  const int carbonation = CarbonationClass(m);
  // A member left without strengths for want of its rules has no bars to draw.
  const int n = MemberEvaluated(m) ? AreaCount(m) : 0;
  double top = 0.0;
  for (int i = 0; i < n; ++i) {
    ChartBar bar;
    bar.area = i + 1;
    bar.value = m.areaStrength[i];
    // An area without readings has no strength to draw; nor has an area with a depth that is
    // neither measured nor "not measured", in a member whose carbonation data fail the rules
    // (the grid shows "--").
    const bool read = std::any_of(std::begin(m.readings[i]), std::end(m.readings[i]), [](uint8_t r) { return r > 0; });
    if (!read || (carbonation < 3 && m.areaCarbonation[i] < 0 && m.areaCarbonation[i] != -1)) {
      bar.label = "--";
      bar.range = ChartRange::None;
    } else {
      bar.range = RangeOf(bar.value, low, high);
      bar.height = bar.range == ChartRange::Below ? low : bar.range == ChartRange::Above ? high : bar.value;
      bar.label = RangeText(bar.value, low, high, decimals);
    }
    top = std::max(top, bar.height);
    data.bars.push_back(std::move(bar));
  }
  if (StrengthsReportable(m) && HasReadings(m)) {
    if (m.meanStrength >= 0.0f) {
      data.lines.push_back({ChartLine::Kind::Mean, m.meanStrength, "平均值 " + FixedText(m.meanStrength, 1)});
    }
    const double e = m.estimatedStrength;
    data.lines.push_back({ChartLine::Kind::Estimated, std::clamp(e, low, high), "推定值 " + RangeText(e, low, high)});
  }
  if (const int grade = GradeNumber(m); grade > 0) data.lines.push_back(GradeLine(grade));
  for (const ChartLine& line : data.lines) top = std::max(top, line.value);
  data.axisMax = std::max(10.0, RoundUpTo(top * 1.1, 5.0));
  return data;
}

BatchChartData BatchChartNumbers(std::span<const MemberRecord> members, std::span<const int> ticked,
                                 const BatchSettings& settings) {
  BatchChartData data;
  for (int i : ticked) {
    if (i >= 0 && static_cast<std::size_t>(i) < members.size()) ++data.memberCount;
  }
  const std::vector<BatchAreaStrength> areas = BatchAreaStrengths(members, ticked);
  data.areaCount = static_cast<int>(areas.size());
  const auto stats = BatchStatistics(members, ticked);
  if (!stats) {
    data.note = "没有选中的构件";
    return data;
  }

  // Classes of the strengths in range, Sturges' number of them at a width easy to read.
  std::vector<double> inRange;
  int below = 0, above = 0;
  for (const BatchAreaStrength& area : areas) {
    // Outside as the statistics judge it: by the conversion, before the batch's correction.
    if (area.below) {
      ++below;
    } else if (area.above) {
      ++above;
    } else {
      inRange.push_back(area.value);
    }
  }
  // The areas outside the range get a class of the same width beyond the range's edge.
  double width = kNiceWidths[3];
  double first = 0.0;
  int count = 0;
  if (!inRange.empty()) {
    const auto [lo, hi] = std::minmax_element(inRange.begin(), inRange.end());
    const int classes = std::clamp(static_cast<int>(std::ceil(1.0 + std::log2(inRange.size()))), 3, 15);
    const double raw = (*hi - *lo) / classes;
    // The readable width nearest to the raw one (by ratio).
    width = kNiceWidths[0];
    for (double w : kNiceWidths) {
      if (raw > 0.0 && std::abs(std::log(w / raw)) < std::abs(std::log(width / raw))) width = w;
    }
    first = std::floor(*lo / width + 1e-9) * width;
    count = std::max(1, static_cast<int>(std::floor((*hi - first) / width + 1e-9)) + 1);
    data.binWidth = width;
  }
  if (below > 0) {
    data.bins.push_back({kBatchRangeLow - width, kBatchRangeLow, below, ChartRange::Below,
                         "<" + FixedText(kBatchRangeLow, 1)});
  }
  const std::size_t firstBin = data.bins.size();
  for (int k = 0; k < count; ++k) {
    const double from = first + k * width;
    data.bins.push_back({from, from + width, 0, ChartRange::In, FixedText(from, 1) + "-" + FixedText(from + width, 1)});
  }
  for (double v : inRange) {
    const int k = std::clamp(static_cast<int>(std::floor((v - first) / width + 1e-9)), 0, count - 1);
    ++data.bins[firstBin + static_cast<std::size_t>(k)].count;
  }
  if (above > 0) {
    data.bins.push_back({kBatchRangeHigh, kBatchRangeHigh + width, above, ChartRange::Above,
                         ">" + FixedText(kBatchRangeHigh, 1)});
  }

  // The statistics and estimate as the batch panel shows them.
  if (stats->mean >= 0.0) {
    data.lines.push_back({ChartLine::Kind::Mean, stats->mean, "平均值 " + FixedText(stats->mean, 1)});
  }
  const BatchEstimateResult estimate = BatchEstimate(*stats, settings);
  if (estimate.estimated.computed()) {
    data.lines.push_back({ChartLine::Kind::Estimated, estimate.estimated.value,
                          "推定值 " + FixedText(estimate.estimated.value, 1)});
  }
  if (estimate.upper.computed() && estimate.lower.computed()) {
    data.lines.push_back({ChartLine::Kind::Upper, estimate.upper.value, "推定上限值 " + FixedText(estimate.upper.value, 1)});
    data.lines.push_back({ChartLine::Kind::Lower, estimate.lower.value, "推定下限值 " + FixedText(estimate.lower.value, 1)});
  }
  if (const int grade = CommonGrade(members, ticked); grade > 0) data.lines.push_back(GradeLine(grade));

  // The axis holds the classes, the lines and three deviations either side of the mean.
  double xMin = data.bins.empty() ? kBatchRangeLow : data.bins.front().from;
  double xMax = data.bins.empty() ? kBatchRangeHigh : data.bins.back().to;
  for (const ChartLine& line : data.lines) {
    xMin = std::min(xMin, line.value);
    xMax = std::max(xMax, line.value);
  }
  const bool fitted = stats->mean >= 0.0 && stats->stdDev > 0.0 && data.binWidth > 0.0;
  if (fitted) {
    xMin = std::min(xMin, stats->mean - 3.0 * stats->stdDev);
    xMax = std::max(xMax, stats->mean + 3.0 * stats->stdDev);
  }
  data.xMin = std::max(0.0, std::floor(xMin / 5.0) * 5.0);
  data.xMax = std::max(data.xMin + 5.0, RoundUpTo(xMax, 5.0));

  double peak = 0.0;
  for (const HistogramBin& bin : data.bins) peak = std::max(peak, static_cast<double>(bin.count));
  if (fitted) {
    // The normal density scaled to areas per class: N · width · φ((x − μ) / σ) / σ.
    const double mu = stats->mean, sigma = stats->stdDev;
    const double scale = inRange.size() * data.binWidth / (sigma * std::sqrt(2.0 * std::numbers::pi));
    for (int k = 0; k < kCurvePoints; ++k) {
      const double x = data.xMin + (data.xMax - data.xMin) * k / (kCurvePoints - 1);
      const double z = (x - mu) / sigma;
      data.curve.push_back({x, scale * std::exp(-0.5 * z * z)});
      peak = std::max(peak, data.curve.back().y);
    }
  }
  data.countMax = std::max(1, static_cast<int>(std::ceil(peak - 1e-9)));

  // Why there is no estimate, as the batch panel says it.
  data.note = BatchRejectionReason(*stats, settings);
  if (data.memberCount < kBatchMinimumMembers) {
    const std::string small = "构件数" + std::to_string(data.memberCount) + "个，少于按批检测的10个";
    data.note = data.note.empty() ? small : data.note + "；" + small;
  }
  return data;
}

}  // namespace korvane
