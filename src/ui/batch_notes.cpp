/*
 * Builds the batch panel's one-line notes. BatchRejectionReason runs BatchEstimate again on the
 * same statistics and settings, and only when the estimate is refused does it name the figure
 * behind the refusal. BatchMixWarning compares each valid ticked member with the first valid one.
 * Both return an empty string when there is nothing to say.
 */
#include "ui/batch_notes.h"

#include <cstdio>

#include "records/gbk_text.h"

namespace korvane {
namespace {

// Only two doubles are formatted, and snprintf cuts the result to fit the 200-byte buffer, so a
// longer text comes back shortened.
std::string Format(const char* format, double a, double b) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string BatchRejectionReason(const BatchStatisticsResult& stats, const BatchSettings& settings) {
  BatchEstimateResult result = BatchEstimate(stats, settings);
  const double m = stats.mean;
  const double s = stats.stdDev;
  // For basis 0 only the mean picks the wording. Below 25.0 the 4.50 MPa limit is quoted,
  // otherwise 5.50 MPa; for example, mean 22.3 and deviation 5.10 gives the first text.
  if (settings.basis == 0) {
    if (result.estimated.state != BatchValue::State::Rejected) return {};
    if (m < 25.0) {
      return Format("不能按批推定：平均值 %.1f MPa 小于 25.0 MPa，标准差 %.2f MPa 大于 4.50 MPa", m, s);
    }
    return Format("不能按批推定：平均值 %.1f MPa 在 25.0～60.0 MPa 之间，标准差 %.2f MPa 大于 5.50 MPa",
                  m, s);
  }
  // For the interval bases there is a reason only when either bound is not computed. A negative
  // stdDev is read as a batch with a single area.
  if (result.upper.computed() && result.lower.computed()) return {};
  if (s < 0.0) return "不能按批推定：只有一个测区，没有标准差";
  return "不能按批推定：推定区间的上限值小于下限值";
}

std::string BatchMixWarning(std::span<const MemberRecord> members, std::span<const int> ticked) {
  const MemberRecord* first = nullptr;
  bool grades = false;
  bool standards = false;
  for (int i : ticked) {
    if (i < 0 || i >= static_cast<int>(members.size())) continue;
    const MemberRecord& m = members[static_cast<std::size_t>(i)];
    if (!first) {
      first = &m;
      continue;
    }
    grades |= FieldText(m.designGrade) != FieldText(first->designGrade);
    standards |= m.standard != first->standard;
  }
  if (grades && standards) return "注意：所选构件的设计等级和规程不同";
  if (grades) return "注意：所选构件的设计等级不同";
  if (standards) return "注意：所选构件的规程不同";
  return {};
}

}  // namespace korvane
