#pragma once
// First half of a member's evaluation: per test area the mean rebound, the angle and surface
// corrections, the carbonation depth that applies, the conversion strength and the pumped
// correction. Working values are doubles; the record is not changed here.

#include <array>

#include "calc/rule_tables.h"
#include "records/member_record.h"

namespace korvane {

struct TestAreaResults {
  int count = 0;
  std::array<double, kMaxAreas> meanRebound{};
  std::array<double, kMaxAreas> angleCorrection{};
  std::array<double, kMaxAreas> surfaceCorrection{};
  std::array<double, kMaxAreas> depth{};  // carbonation depth converted with (capped), mm
  std::array<double, kMaxAreas> convertedStrength{};
  std::array<double, kMaxAreas> pumpedCorrection{};
  double meanCarbonation = -1.0;  // mm on the 0.5 mm grid, -1 when no area is measured
  int carbonationClass = 0;
};

// The member's own perAreaFaces byte decides whether each area has its own angle and
// surface. `pumped` is the member's byte after the rules were loaded.
TestAreaResults ComputeTestAreas(const MemberRecord& member, const RuleTables& rules,
                                 double strengthHigh);

}  // namespace korvane
