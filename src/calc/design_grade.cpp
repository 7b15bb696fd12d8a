#include "calc/design_grade.h"

#include <cmath>

#include "calc/carbonation.h"
#include "records/member_helpers.h"

namespace korvane {

std::optional<double> ShownEstimate(const MemberRecord& m) {
  if (!StrengthsReportable(m)) return std::nullopt;
  return static_cast<double>(m.estimatedStrength);
}

std::optional<bool> MeetsDesignGrade(const MemberRecord& m, double low, double high) {
  if (DesignGradeIndex(m) < 0) return std::nullopt;
  const auto estimate = ShownEstimate(m);
  // Not a number: no strength to judge.
  if (!estimate || !std::isfinite(*estimate)) return std::nullopt;
  const double grade = GradeNumber(m);
  if (*estimate < low) return false;
  if (*estimate > high) {
    if (high >= grade) return true;
    return std::nullopt;  // somewhere above the range, and the grade is above it too
  }
  return *estimate >= grade;
}

}  // namespace korvane
