#pragma once
// Helpers on member records shared by the data file, the calculation and the views.

#include <optional>
#include <string_view>

#include "records/member_record.h"
#include "records/result.h"

namespace korvane {

inline constexpr int kShortNameBytes = 8;

// Names a new member: name, and its first 8 bytes (whole characters) as shortName.
void NameNewMemberGbk(MemberRecord& m, std::string_view gbkName);
Status NameNewMemberUtf8(MemberRecord& m, std::string_view utf8Name);

// Integer after the first character of designGrade: C30 gives 30, "C--" gives 0.
int GradeNumber(const MemberRecord& m);

// The design-grade list entry (DesignGradeText) of a member's grade: none (-1) for a grade
// without a number ("C--") or outside C15 … C80.
int DesignGradeIndex(const MemberRecord& m);

// Test date minus casting date in whole days; nothing when either date does not parse.
std::optional<long> MemberAgeInDays(const MemberRecord& m);

// Whether any reading of any area is entered: a member without one is a blank record form.
bool HasReadings(const MemberRecord& m);

// Number of test areas as loops may use it: 1..71 whatever the byte holds.
inline int AreaCount(const MemberRecord& m) {
  return m.areaCount < 1 ? 1 : (m.areaCount > kMaxAreas ? kMaxAreas : m.areaCount);
}

// Makes one area slot an empty test area: no readings, no core strength and carbonation not
// measured (the area and its three measurements -1). A depth of 0.00 would be a measurement.
void ClearArea(MemberRecord& m, int area);

// Sets the number of test areas (kept within 1 … 71). Every area that comes into use starts
// empty (ClearArea), whatever its slot held, and every area given up is cleared, so that a
// later area never inherits a depth or readings.
void SetAreaCount(MemberRecord& m, int count);

}  // namespace korvane
