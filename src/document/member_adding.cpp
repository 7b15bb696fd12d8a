/*
 * Builds the records the add dialogs produce: a copy of a source or template member with its
 * readings optionally cleared, and batches of numbered members filled with random rebound readings
 * and carbonation depths. Each record is evaluated against the calculation context before it is
 * appended or returned. The batch dialog's values are written back into the print configuration,
 * so the next opening starts from them.
 */
#include "document/member_adding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "calc/carbonation.h"
#include "calc/evaluate_member.h"
#include "calc/strength_correction.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "records/number_text.h"
#include "records/result_text.h"

namespace korvane {
namespace {

// A strength against the valid range, "---" when undefined.
std::string RangedStrength(double value, double low, double high) {
  // A negative value is the undefined marker, so it never reaches RangeText.
  return value < 0 ? std::string("---") : RangeText(value, low, high);
}

}  // namespace

int8_t FloorFromText(std::string_view text) {
  // The value is clamped before the narrowing cast, so a leading 300 stores 127 and -500 stores
  // -100.
  return static_cast<int8_t>(std::clamp<long>(LeadingInt(text), kFloorLow, kFloorHigh));
}

std::string StrengthConclusion(const MemberRecord& m, double strengthLow, double strengthHigh) {
  std::string e = "---", s = "---", mean = "---", n = "---";
  if (CarbonationClass(m) > 2) {
    e = RangedStrength(m.estimatedStrength, strengthLow, strengthHigh);
    n = RangedStrength(m.minStrength, strengthLow, strengthHigh);
    // Deviation and mean have their own negative check and are printed with 2 and 1 decimals, not
    // against the valid range.
    if (m.stdDev >= 0) s = FixedText(m.stdDev, 2);
    if (m.meanStrength >= 0) mean = FixedText(m.meanStrength, 1);
  }
  return "推定值=" + e + " (MPa), 标准差=" + s + ", 平均值=" + mean + " (MPa), 最小值=" + n +
         " (MPa)";
}

MemberRecord UsableMemberTemplate(const MemberRecord& stored) {
  MemberRecord t = stored;
  // A template that already has areas was filled in before and is returned as is.
  if (t.areaCount != 0) return t;
  t.standard = kDefaultStandard;
  t.angle = kHorizontalAngle;
  return t;
}

MemberRecord NewMemberFrom(const MemberRecord& source, bool copyReadings) {
  MemberRecord m = source;
  if (copyReadings) return m;
  // Every area up to kMaxAreas is cleared, not just areaCount, so no readings survive beyond the
  // count.
  for (int a = 0; a < kMaxAreas; ++a) ClearArea(m, a);
  // The correction falls back to the neutral value of its mode: a factor of 1.0, an amount of 0.0.
  m.correctionValue = m.correctionMode == kCorrectionFactor ? 1.0f : 0.0f;
  return m;
}

void AppendEvaluatedMember(AppState& state, MemberRecord record) {
  EvaluateMember(record, kUseStoredCorrection, state.calc);
  state.document.AppendMember(record);
}

std::vector<GeneratedMember> GenerateBatch(const MemberRecord& base, const BatchAddParams& p,
                                           RandomSource& random, CalcContext& calc) {
  std::vector<GeneratedMember> out;
  // The count is clamped to 0 … 999, so a negative count gives an empty batch; the area count is
  // kept to at least one.
  const int count = std::clamp(p.count, 0, kMaxBatchCount);
  const int n = std::clamp(p.areaCount, 1, kMaxAreas);
  const QuarterSpread spread = SpreadFromMm(p.carbonationMidMm, p.carbonationLowMm, p.carbonationHighMm);
  const bool three = p.randomCarbonation == 1;
  const bool two = p.randomCarbonation == 2;
  out.reserve(static_cast<std::size_t>(count));
  for (int j = 0; j < count; ++j) {
    GeneratedMember g{base, 0};
    MemberRecord& m = g.record;
    char number[16];
    // With startNumber 1 the names run KR001, KR002 …; the buffer also holds numbers past three
    // digits.
    std::snprintf(number, sizeof number, "%03d", p.startNumber + j);
    NameNewMemberGbk(m, p.prefixGbk + number);
    m.areaCount = static_cast<uint8_t>(n);
    // Two areas are drawn whenever the three-area box is not ticked; they count only with
    // the two-area box.
    std::vector<int> chosen = ChooseRandomAreas(random, n, three ? 3 : 2);
    // Areas are marked unmeasured only when a box is ticked and the draw is not empty; with no box
    // ticked, every area keeps its carbonation.
    const bool limitAreas = (three || two) && !chosen.empty();
    for (int t = 0; t < n; ++t) {
      GenerateAreaCarbonation(m, t, spread, random);
      if (limitAreas && std::find(chosen.begin(), chosen.end(), t) == chosen.end()) {
        MarkAreaUnmeasured(m, t);
      }
      for (auto& reading : m.readings[t]) reading = RandomReading(random, p.reboundMid, p.reboundDev);
    }
    // The preview shows the first drawn area, which kept its carbonation; otherwise it shows area
    // 0.
    if ((three || two) && !chosen.empty()) g.shownArea = chosen.front();
    // Each generated member is evaluated here, so the preview already holds its results.
    EvaluateMember(m, kUseStoredCorrection, calc);
    out.push_back(g);
  }
  return out;
}

void RememberBatchParams(PrintConfig& config, const BatchAddParams& p, bool linked,
                         const MemberRecord* lastGenerated) {
  // With no member generated, the stored template stays as it was.
  if (lastGenerated) config.memberTemplate = *lastGenerated;
  config.batchCount = p.count;
  config.batchAreaCount = p.areaCount;
  config.batchStartNumber = p.startNumber;
  config.batchReboundMid = p.reboundMid;
  config.batchReboundDev = p.reboundDev;
  // Depths are kept in quarters converted from mm; the mid keeps QuartersFromMm's type, while low
  // and high are cast to float.
  config.batchCarbonationMid = QuartersFromMm(p.carbonationMidMm);
  config.batchCarbonationLow = static_cast<float>(QuartersFromMm(p.carbonationLowMm));
  config.batchCarbonationHigh = static_cast<float>(QuartersFromMm(p.carbonationHighMm));
  config.batchLinked = linked ? 1 : 0;
  config.batchRandomCarbonation = static_cast<uint8_t>(p.randomCarbonation);
}

}  // namespace korvane
