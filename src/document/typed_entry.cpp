/*
 * Applies one typed value to a member copy. ApplyTypedEntry first keeps the short name and the
 * area count in step, then picks by field: a reading, one carbonation measurement, the area mean,
 * the calculation depth or the core strength. Depths are held in quarter millimetres, from typed
 * thousandths divided by kQuarterMm. Entering a mean redraws the three measurements around it from
 * the random source.
 */
#include "document/typed_entry.h"

#include <span>

#include "document/entry_rules.h"
#include "document/random_source.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

void SetAllDepths(MemberRecord& copy, int area, int8_t q) {
  // All three measurements and the area depth take one value, so -1 leaves the area unmeasured
  // throughout.
  for (int k = 0; k < 3; ++k) copy.carbonationReadings[area][k] = q;
  copy.areaCarbonation[area] = q;
}

void EnterMeasurement(MemberRecord& copy, int area, int which, std::string_view text) {
  auto v = MeasurementThousandths(text);
  // Text that gives no value clears this measurement to -1, and the area depth is recomputed from
  // the three.
  copy.carbonationReadings[area][which] = v ? static_cast<int8_t>(*v / kQuarterMm) : int8_t{-1};
  std::span<const int8_t, 3> three(copy.carbonationReadings[area], 3);
  // With no measurement left the area is not measured.
  copy.areaCarbonation[area] = AreaDepthFromMeasurements(three, -1);
}

void EnterAverage(MemberRecord& copy, int area, std::string_view text, RandomSource& random) {
  const int q = static_cast<int>(EnteredDepthThousandths(text, copy.standard) / kQuarterMm);
  // Typing the value already held changes nothing, so retyping a mean does not redraw its
  // measurements.
  if (q == copy.areaCarbonation[area]) return;
  SetAllDepths(copy, area, static_cast<int8_t>(q));
  // A negative depth leaves all four at that value, and no measurements are drawn.
  if (q < 0) return;
  // Three plausible measurements around the typed mean: q - m, q, q + m quarters.
  const int limit = GeneratedSpreadLimit(q);
  // m is drawn from 0 … limit; q = 8 and m = 2 give 6, 8, 10, whose mean is still 8. A limit of 0
  // or less keeps all three at q.
  const int m = limit > 0 ? random.Next() % (limit + 1) : 0;
  copy.carbonationReadings[area][0] = static_cast<int8_t>(q - m);
  copy.carbonationReadings[area][2] = static_cast<int8_t>(q + m);
}

void EnterCalcDepth(MemberRecord& copy, int area, std::string_view text) {
  const int q = static_cast<int>(EnteredDepthThousandths(text, copy.standard) / kQuarterMm);
  if (q == copy.areaCarbonation[area]) return;
  SetAllDepths(copy, area, static_cast<int8_t>(q));
}

}  // namespace

void FollowNameInShortName(MemberRecord& copy) {
  SetFieldGbk(copy.shortName, TruncateGbk(FieldText(copy.name), kShortNameBytes));
}

void ApplyTypedEntry(MemberRecord& copy, const TypedEntry& entry, RandomSource& random) {
  FollowNameInShortName(copy);
  // The count is written back from AreaCount so that the stored count is the one the check below
  // uses.
  copy.areaCount = static_cast<uint8_t>(AreaCount(copy));

  const int area = entry.area;
  // Only the short name and the count change for an area out of range.
  if (area < 0 || area >= AreaCount(copy)) return;
  switch (entry.field) {
    case EntryField::Reading:
      // An index out of range is ignored, here and for measurements.
      if (entry.index >= 0 && entry.index < kReadingsPerArea) {
        copy.readings[area][entry.index] = ReadingFromText(entry.text);
      }
      break;
    case EntryField::Measurement:
      if (entry.index >= 0 && entry.index < 3) EnterMeasurement(copy, area, entry.index, entry.text);
      break;
    case EntryField::AreaCarbonation: EnterAverage(copy, area, entry.text, random); break;
    case EntryField::CalcCarbonation: EnterCalcDepth(copy, area, entry.text); break;
    case EntryField::CoreStrength: copy.coreStrength[area] = CoreStrengthFromText(entry.text); break;
  }
}

}  // namespace korvane
