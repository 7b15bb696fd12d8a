#pragma once
// The numbers the strength pictures show, apart from any drawing: a member's area strengths
// as bars with its mean, estimated strength and design grade, and a batch's pooled area
// strengths as a histogram with the fitted normal curve. The window, the printout and the
// documentation draw exactly these.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/interval_coefficients.h"
#include "records/member_record.h"

namespace korvane {

// Where a strength lies against the valid range of its standard.
enum class ChartRange { In, Below, Above, None };

// One test area: the bar is drawn to height (a value outside the range stops at the range's
// edge and is marked), label is the text the readings grid shows ("32.5", "<10.0", "--").
struct ChartBar {
  int area = 0;  // 1-based
  double value = 0.0;
  double height = 0.0;
  std::string label;
  ChartRange range = ChartRange::None;
};

// A horizontal (member) or vertical (batch) line at a strength, with its caption.
struct ChartLine {
  enum class Kind { Mean, Estimated, Grade, Upper, Lower };
  Kind kind;
  double value = 0.0;
  std::string caption;  // "平均值 32.1", "推定值 <10.0", "设计等级 C30"
};

struct MemberChartData {
  std::string title;  // the member's name
  std::vector<ChartBar> bars;
  std::vector<ChartLine> lines;
  double low = 10.0, high = 60.0;  // the valid strength range
  double axisMax = 10.0;           // top of the strength axis, a multiple of 5
  const ChartLine* Find(ChartLine::Kind kind) const;
};

// The member as evaluated (its stored results), against the range low … high of its standard.
MemberChartData MemberChartNumbers(const MemberRecord& m, double low, double high);

// A class of the histogram: strengths from <= v < to (the last one includes its end). The
// areas outside the range are counted in classes of their own at either end.
struct HistogramBin {
  double from = 0.0, to = 0.0;
  int count = 0;
  ChartRange range = ChartRange::In;
  std::string label;  // "25.0-27.5", "<10.0", ">60.0"
};

struct CurvePoint {
  double x = 0.0, y = 0.0;  // strength, expected areas per class
};

struct BatchChartData {
  int memberCount = 0;
  int areaCount = 0;
  std::vector<HistogramBin> bins;
  double binWidth = 0.0;
  std::vector<CurvePoint> curve;  // empty without a mean and a deviation
  std::vector<ChartLine> lines;
  double xMin = 0.0, xMax = 0.0;  // the strength axis
  int countMax = 0;               // the highest class or curve point, rounded up
  std::string note;               // why something is missing, or that the batch is small
  const ChartLine* Find(ChartLine::Kind kind) const;
};

// The ticked members pooled as the batch evaluation pools them, evaluated by the basis of
// settings.
BatchChartData BatchChartNumbers(std::span<const MemberRecord> members, std::span<const int> ticked,
                                 const BatchSettings& settings);

// The standard's minimum sample of a batch.
inline constexpr int kBatchMinimumMembers = 10;
inline constexpr int kCurvePoints = 61;

}  // namespace korvane
