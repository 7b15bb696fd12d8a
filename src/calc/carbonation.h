#pragma once
// Carbonation depths of a member's test areas: which areas use their own depth and which the
// member's mean.

#include <cstdint>
#include <span>

#include "records/member_record.h"

namespace korvane {

// Class of a member's carbonation data from the depths of its n areas (quarter millimetres,
// negative = not measured):
//   5  every area measured, range within 2.0 mm: all areas use the mean
//   4  more than 30 % measured, range within 2.0 mm: all areas use the mean
//   3  every area measured, range above 2.0 mm: each area uses its own depth
//   2  range above 2.0 mm without every area measured (does not meet the rules)
//   1  too few areas measured, or none (does not meet the rules)
//   0  no areas
int CarbonationClass(std::span<const int8_t> depths, int n);
int CarbonationClass(const MemberRecord& member);

// Whether the member's strengths may be reported: only when its carbonation data meet the
// rules (class above 2) and it was evaluated (its rules could be read when they were needed). Every view, printout, report and the command line show a member that
// fails as "---" instead of its strengths, so that no face rates a member another one refuses.
bool StrengthsReportable(const MemberRecord& member);

// The text every face shows in place of a strength that may not be reported.
inline constexpr const char* kUnreportedStrength = "---";

// A mean depth in mm (two decimals) put on the 0.5 mm grid, a quarter going to the even half
// millimetre: 1.25 -> 1.0, 1.75 -> 2.0, 1.3 -> 1.5, 1.2 -> 1.0; -1 stays -1.
double OnHalfMillimetreGrid(double mm);

}  // namespace korvane
