#include "ui/panes/member_row_text.h"

#include <cmath>
#include <cstdio>

#include "calc/carbonation.h"
#include "calc/design_grade.h"
#include "calc/evaluate_member.h"
#include "calc/round_half_even.h"
#include "document/member_filter.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/result_text.h"

namespace korvane {
namespace {

template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Grades outside C15..C80 (and texts without a number) have no percentage.
bool GradeOutOfRange(int g) { return g > 80 || g < 15; }

}  // namespace

std::string AgeText(const MemberRecord& m) {
  auto age = MemberAgeInDays(m);
  if (!age || *age <= 0) return "---";
  return Format("%ld", *age);
}

MemberRowTexts MemberRowText(const MemberRecord& m, int index) {
  MemberRowTexts t;
  double s = m.estimatedStrength;
  int g = GradeNumber(m);
  t[0] = Format("%d", index + 1);
  t[1] = FieldUtf8(m.name);
  t[2] = Format("%d", m.areaCount);
  const bool reportable = StrengthsReportable(m);
  if (!reportable) {
    t[3] = kUnreportedStrength;
  } else if (!(s >= 10.0)) {
    t[3] = "<10.0";  // also a strength that is not a number
  } else if (s > 60.0) {
    t[3] = ">60.0";
  } else {
    t[3] = Format("%.1f", s);
  }
  if (GradeOutOfRange(g)) {
    t[4] = "C--";
    t[5] = " --.-%";
  } else {
    t[4] = FieldUtf8(m.designGrade);
    t[5] = s >= 1e-8 && reportable ? Format("%5.1f%%", s / g * 100.0) : std::string(" --.-%");
    // The star marks a member below its grade by the rule of the verdict column.
    if (MeetsDesignGrade(m, kListRangeLow, kListRangeHigh) == false) t[0] = Format("%d *", index + 1);
  }
  t[6] = AgeText(m);
  t[kVerdictColumn] = DesignVerdictText(m);
  return t;
}

MemberRowTexts AddedMemberRowText(const MemberRecord& m, int index, double low, double high,
                                  int carbonationClass) {
  MemberRowTexts t;
  double s = m.estimatedStrength;
  int g = GradeNumber(m);
  bool rated = carbonationClass > 2 && MemberEvaluated(m);
  t[1] = FieldUtf8(m.name);
  t[2] = Format("%d", m.areaCount);
  t[3] = rated ? RangeText(s, low, high) : std::string("---");
  if (GradeOutOfRange(g)) {
    t[4] = "C--";
    t[5] = "---%";
  } else {
    t[4] = FieldUtf8(m.designGrade);
    if (s >= 1e-8 && rated) {
      if (s < low) {
        t[5] = Format("<%.1f%%", RoundHalfEven(low / g * 100.0, 1));
      } else if (s > high) {
        t[5] = Format(">%.1f%%", RoundHalfEven(high / g * 100.0, 1));
      } else {
        t[5] = Format("%.1f%%", RoundHalfEven(s / g * 100.0, 1));
      }
    } else {
      t[5] = "---%";
    }
  }
  // A member reaching its grade gets the plain number, the others a leading star. Without a
  // grade number a positive strength counts as reaching it.
  bool reaches = g > 0 ? RoundHalfEven(s / g * 100.0, 1) >= 100.0 : s > 0.0;
  t[0] = reaches ? Format("%d", index + 1) : Format("*%d", index + 1);
  t[6] = AgeText(m);
  t[kVerdictColumn] = rated ? DesignVerdictText(m) : std::string("---");
  return t;
}

}  // namespace korvane
