#pragma once
// Strength corrections of a member: the correction from cores or specimens (an amount added
// in mode 0, a factor in mode 1) and the age correction of old concrete.

#include <optional>
#include <span>
#include <string>

#include "records/member_record.h"

namespace korvane {

inline constexpr int kCorrectionAmount = 0;
inline constexpr int kCorrectionFactor = 1;
inline constexpr int kCoresForCorrection = 6;

// Areas paired with a core (coreStrength above 0) and the sums the derivation needs.
struct CoreSums {
  int count = 0;
  double strengthSum = 0.0;  // conversion strengths of the core areas (mode 0)
  double coreSum = 0.0;      // core strengths (mode 0)
  double ratioSum = 0.0;     // core strength / conversion strength (mode 1)
};

CoreSums SumCores(std::span<const float> coreStrength, std::span<const double> converted,
                  int mode);

// Correction derived from the cores: with fewer than six, none (0 or 1); otherwise the mean
// core minus the mean conversion strength, each rounded to one decimal (mode 0), or the mean
// ratio rounded to two decimals (mode 1). A ratio that cannot be formed (a core paired with a
// zero conversion strength) gives no correction.
double DeriveCorrection(const CoreSums& cores, int mode);

// Whether the correction is applied to the areas instead of the pumped correction: always
// with six or more cores; with the stored value (request -1) when it is not neutral.
bool CorrectionApplies(int request, int cores, int mode, double value);

// The evaluation request after the cores of a member changed from `before` to `after`: the
// cores derive the correction once there are six of them (kDeriveCorrection), and when they
// drop below six their correction goes with them (derived again: none). Until six cores took
// over, a correction entered with 强度修正 stays (kUseStoredCorrection): the first core typed
// must not throw it away.
int CoreEditRequest(const MemberRecord& before, const MemberRecord& after);

// What the readings grid says after a core strength was typed: with cores on fewer than six
// areas no correction is derived (the standard asks for six), which must not pass unseen, and
// a correction entered with 强度修正 still applies until the cores take over, which it names.
// Empty when there is no core or enough of them.
std::string CoreCorrectionNote(const MemberRecord& member);

// Age factor for an age in whole days: none (-1) up to 1000 days, then interpolated in the
// table 1000..30000 days (1.00 .. 0.82), 0.82 from 30000 days on.
double AgeFactorForDays(long days);

// The member's age factor, or -1: the switch off, a date missing or not parsing, or young
// concrete.
double AgeFactor(const MemberRecord& member, bool ageCorrection);

}  // namespace korvane
