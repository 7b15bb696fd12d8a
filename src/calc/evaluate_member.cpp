#include "calc/evaluate_member.h"

#include <cmath>
#include <span>

#include "calc/conversion.h"
#include "calc/member_statistics.h"
#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"
#include "calc/strength_correction.h"
#include "calc/test_area.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {
namespace {

// The stored correction as this evaluation uses it. Derived values are stored first and then
// read back, so the evaluation that derives them gives exactly what later ones give.
double SettleCorrection(MemberRecord& m, int request, int mode, const CoreSums& cores) {
  if (request > 0) {
    m.correctionValue = static_cast<float>(DeriveCorrection(cores, mode));
  } else if (!std::isfinite(m.correctionValue)) {
    m.correctionValue = mode == kCorrectionFactor ? 1.0f : 0.0f;  // a damaged value: none
  } else if (mode == kCorrectionFactor && static_cast<double>(m.correctionValue) < 0.00001) {
    // Compared as the double the float reads as: the float nearest 0.00001 lies below it.
    m.correctionValue = 1.0f;
  }
  return m.correctionValue;
}

// The results of a member that cannot be evaluated: the mean rebound and carbonation, which
// need no rules, and no strength at all.
void StoreNotEvaluated(MemberRecord& m, const TestAreaResults& areas) {
  const int n = m.areaCount;
  for (int i = 0; i < n; ++i) {
    m.meanRebound[i] = static_cast<float>(areas.meanRebound[i]);
    m.angleCorrection[i] = 0.0f;
    m.surfaceCorrection[i] = 0.0f;
    m.convertedStrength[i] = -1.0f;
    m.pumpedCorrection[i] = 0.0f;
    m.areaStrength[i] = -1.0f;
  }
  m.meanCarbonation = static_cast<float>(areas.meanCarbonation);
  m.minStrength = -1.0f;
  m.meanStrength = -1.0f;
  m.estimatedStrength = -1.0f;
  m.stdDev = kNotEvaluatedMark;
}

}  // namespace

bool MemberEvaluated(const MemberRecord& m) { return m.stdDev != kNotEvaluatedMark; }

bool NeedsRuleTables(const MemberRecord& m) {
  const StandardInfo* standard = FindStandard(m.standard);
  const bool pumped = m.pumped != 0 && !(standard && standard->clearsPumped);
  const ConversionMethod method =
      FindConversionCase(m.standard, pumped, m.surface, m.tableLookup != 0).method;
  if (method == ConversionMethod::RuleFileTable) return true;
  // The built-in national tables are the standard's own, pumped concrete included; any other
  // conversion of pumped concrete takes the file's pumped correction.
  const bool nationalTable = method == ConversionMethod::NationalTable ||
                             method == ConversionMethod::NationalTableNotPumped;
  if (pumped && !nationalTable) return true;
  const bool anglesFromFile = !standard || standard->angle == AngleSource::RuleFile;
  const bool surfacesFromFile = !standard || standard->surface != SurfaceSource::None;
  const int n = AreaCount(m);
  for (int i = 0; i < n; ++i) {
    const int angle = m.perAreaFaces ? m.areaAngle[i] : m.angle;
    const int surface = m.perAreaFaces ? m.areaSurface[i] : m.surface;
    if (anglesFromFile && angle != kHorizontalAngle) return true;
    if (surfacesFromFile && surface != 0) return true;
  }
  return false;
}

void EvaluateMember(MemberRecord& m, int request, CalcContext& ctx) {
  if (!FindStandard(m.standard)) m.standard = kDefaultStandard;
  if (m.areaCount < 1) m.areaCount = 1;
  if (m.areaCount > kMaxAreas) m.areaCount = kMaxAreas;
  const int n = m.areaCount;

  // Rules of the standard (which may clear the pumped flag), then the test areas.
  Status loaded;
  auto rules = AcquireRules(m.standard, m.pumped, m.surface, ctx, &loaded);
  const TestAreaResults areas = ComputeTestAreas(m, *rules, ctx.strengthHigh);
  if (!loaded.ok() && NeedsRuleTables(m)) {
    StoreNotEvaluated(m, areas);
    return;
  }

  // Corrections and final strengths.
  const int mode = m.correctionMode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount;
  const std::span<const double> converted(areas.convertedStrength.data(), n);
  const CoreSums cores = SumCores(std::span<const float>(m.coreStrength, n), converted, mode);
  const double correction = SettleCorrection(m, request, mode, cores);
  const bool corrected = CorrectionApplies(request, cores.count, mode, correction);
  const double ageFactor = AgeFactor(m, ctx.ageCorrection);

  std::array<double, kMaxAreas> finals{};
  for (int i = 0; i < n; ++i) {
    const double f = areas.convertedStrength[i];
    // Old concrete is corrected only where the area's own measured depth exceeds 6.0 mm.
    const bool aged = ageFactor > 0.0 && m.areaCarbonation[i] > 24 && f > 20.0 && f < 50.0;
    const double base = aged ? ageFactor * f : f;
    if (corrected) {
      finals[i] = mode == kCorrectionAmount ? base + correction : base * correction;
    } else {
      finals[i] = base + areas.pumpedCorrection[i];
    }
  }
  const MemberStatistics st = ComputeMemberStatistics(
      std::span<const double>(finals.data(), n), m.standard, ctx.strengthLow, ctx.strengthHigh);

  // Results are stored as floats only now.
  for (int i = 0; i < n; ++i) {
    m.meanRebound[i] = static_cast<float>(areas.meanRebound[i]);
    m.angleCorrection[i] = static_cast<float>(areas.angleCorrection[i]);
    m.surfaceCorrection[i] = static_cast<float>(areas.surfaceCorrection[i]);
    m.convertedStrength[i] = static_cast<float>(areas.convertedStrength[i]);
    m.pumpedCorrection[i] = static_cast<float>(areas.pumpedCorrection[i]);
    m.areaStrength[i] = static_cast<float>(finals[i]);
  }
  m.meanCarbonation = static_cast<float>(areas.meanCarbonation);
  m.minStrength = static_cast<float>(st.minStrength);
  m.meanStrength = static_cast<float>(st.meanStrength);
  m.stdDev = static_cast<float>(st.stdDev);
  m.estimatedStrength = static_cast<float>(st.estimatedStrength);
  if (st.maxStrength10) m.maxStrength10 = static_cast<int16_t>(*st.maxStrength10);
}

}  // namespace korvane
