/*
 * Runs the per-area evaluation in two passes over the member's areas. The first takes each mean
 * rebound and its angle and surface corrections, with the tables chosen by the member's standard,
 * and sums the measured carbonation depths. The second needs the mean depth and carbonation class
 * the first produces, so it can only run after it. It turns each corrected rebound and applicable
 * depth into a conversion strength and a pumped correction.
 */
#include "calc/test_area.h"

#include <span>

#include "calc/builtin_tables.h"
#include "calc/carbonation.h"
#include "calc/conversion.h"
#include "calc/rebound.h"
#include "calc/round_half_even.h"
#include "calc/standards_catalogue.h"
#include "calc/table_lookups.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

double AngleCorrectionOf(AngleSource source, const RuleTables& rules, double rm, int angle) {
  switch (source) {
    case AngleSource::None: return 0.0;
    case AngleSource::BuiltinTable: return LookupGuizhouAngleCorrection(rm, angle);
    case AngleSource::RuleFile: break;
  }
  return LookupAngleCorrection(rules, rm, angle);
}

// With BuiltinTableIfPumped, a member that is not pumped falls through to the rule file's surface
// table, just as RuleFile does.
double SurfaceCorrectionOf(SurfaceSource source, const RuleTables& rules, bool pumped, double r,
                           int surface) {
  switch (source) {
    case SurfaceSource::None: return 0.0;
    case SurfaceSource::BuiltinTableIfPumped:
      if (pumped) return LookupPumpedSurfaceCorrection(rules, r, surface);
      break;
    case SurfaceSource::RuleFile: break;
  }
  return LookupSurfaceCorrection(rules, r, surface);
}

}  // namespace

TestAreaResults ComputeTestAreas(const MemberRecord& m, const RuleTables& rules,
                                 double strengthHigh) {
  TestAreaResults out;
  const int n = AreaCount(m);
  out.count = n;
  const StandardInfo* standard = FindStandard(m.standard);
  // A standard that FindStandard does not know uses the rule file's tables for both corrections.
  const AngleSource angleSource = standard ? standard->angle : AngleSource::RuleFile;
  const SurfaceSource surfaceSource = standard ? standard->surface : SurfaceSource::RuleFile;
  const bool pumped = m.pumped != 0;
  const bool perArea = m.perAreaFaces != 0;

  double carbonationSum = 0.0;
  int measured = 0;
  for (int i = 0; i < n; ++i) {
    const int angle = perArea ? m.areaAngle[i] : m.angle;
    const int surface = perArea ? m.areaSurface[i] : m.surface;
    const double rm = MeanRebound(std::span<const uint8_t, kReadingsPerArea>(m.readings[i]));
    out.meanRebound[i] = rm;
    // A negative stored depth marks an unmeasured area. Otherwise the stored value times 0.25 is
    // the depth in mm, so 6 gives 1.5.
    if (m.areaCarbonation[i] >= 0) {
      carbonationSum += m.areaCarbonation[i] * 0.25;
      ++measured;
    }
    out.angleCorrection[i] = AngleCorrectionOf(angleSource, rules, rm, angle);
    // The surface table is read at the angle-corrected rebound, so the angle correction must be
    // set first.
    out.surfaceCorrection[i] =
        SurfaceCorrectionOf(surfaceSource, rules, pumped, rm + out.angleCorrection[i], surface);
  }

  // For example, depths of 1.0 and 1.5 mm average to 1.25 before the grid step. With no measured
  // area the mean stays -1.
  out.meanCarbonation =
      measured > 0 ? OnHalfMillimetreGrid(RoundHalfEven(carbonationSum / measured, 2)) : -1.0;
  out.carbonationClass = CarbonationClass(m.areaCarbonation, n);

  const ConversionCase& conversion =
      FindConversionCase(m.standard, pumped, m.surface, m.tableLookup != 0);
  for (int i = 0; i < n; ++i) {
    double d = out.meanCarbonation;
    // Below class 4 a measured area converts with its own depth; otherwise, or when the area is
    // unmeasured, it uses the member's mean depth.
    if (out.carbonationClass < 4 && m.areaCarbonation[i] >= 0) d = m.areaCarbonation[i] * 0.25;
    d = CappedDepth(conversion, d);
    out.depth[i] = d;
    // The corrected rebound is the sum of the mean and both corrections, so a None source adds 0.
    const double r = out.meanRebound[i] + out.angleCorrection[i] + out.surfaceCorrection[i];
    out.convertedStrength[i] = ConvertStrength(conversion, rules, pumped, r, d, strengthHigh);
    out.pumpedCorrection[i] = LookupPumpedCorrection(rules, out.convertedStrength[i], d, pumped);
  }
  return out;
}

}  // namespace korvane
