/*
 * Turns typed text into record values. Numbers come from LeadingDouble or LeadingInt. Depths pass
 * through thousandths of a millimetre, are rounded onto a 0.25 or 0.5 mm grid and are stored as
 * quarter-millimetre counts. Strengths and readings are clamped to their ranges. The pattern and
 * range texts describe what the same fields accept while they are typed.
 */
#include "document/entry_rules.h"

#include <algorithm>
#include <cmath>

#include "records/number_text.h"

namespace korvane {
namespace {

bool BeginsWithDigit(std::string_view text) {
  return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

}  // namespace

std::optional<long> TypedDepthThousandths(std::string_view text) {
  if (!BeginsWithDigit(text)) return std::nullopt;
  double mm = LeadingDouble(text);
  // The negated comparison also sends a NaN parse to the cap.
  if (!(mm * 1000.0 < static_cast<double>(kMaxDepthThousandths))) return kMaxDepthThousandths;
  // The small guard keeps a typed 2.251 from becoming 2250 through the binary fraction.
  return std::min(static_cast<long>(std::trunc(mm * 1000.0 + 1e-6)), kMaxDepthThousandths);
}

// For example, 2375 leaves 125 and rounds up to 2500, while 2374 drops to 2250.
long RoundToQuarterMillimetre(long v) {
  long r = v % 250;
  return r >= 125 ? v - r + 250 : v - r;
}

// For example, 2750 leaves 250 and goes down to 2500, while 2751 goes up to 3000.
long RoundToHalfMillimetre(long v) {
  long r = v % 500;
  return r <= 250 ? v - r : v - r + 500;
}

std::optional<long> MeasurementThousandths(std::string_view text) {
  auto v = TypedDepthThousandths(text);
  if (!v) return std::nullopt;
  return RoundToQuarterMillimetre(*v);
}

long EnteredDepthThousandths(std::string_view text, int standard) {
  auto v = TypedDepthThousandths(text);
  if (!v) return -kQuarterMm;
  return UsesQuarterMillimetreGrid(standard) ? RoundToQuarterMillimetre(*v)
                                             : RoundToHalfMillimetre(*v);
}

int8_t AreaDepthFromMeasurements(std::span<const int8_t, 3> measurements, int8_t current) {
  int sum = 0;
  int count = 0;
  for (int8_t m : measurements) {
    if (m < 0) continue;
    sum += m * 25;  // hundredths of a millimetre
    ++count;
  }
  if (count == 0) return current;
  // The integer mean is cut first: measurements 4, 5, 5 give 350 / 3 = 116 hundredths, remainder
  // 16, so 100 hundredths, returned as 4 quarters.
  int mean = sum / count;
  int r = mean % 50;
  int rounded;
  // An exact quarter goes to the even half millimetre: a mean of 75 (q = 1) becomes 100, and a
  // mean of 125 (q = 2) stays at 100.
  if (r == 25) {
    int q = mean / 50;
    rounded = (q % 2 == 0 ? q : q + 1) * 50;
  } else if (r < 25) {
    rounded = mean - r;
  } else {
    rounded = mean - r + 50;
  }
  return static_cast<int8_t>(rounded / 50 * 2);
}

int8_t MeasurementFromCell(std::string_view text) {
  if (!BeginsWithDigit(text)) return -1;
  // The small addition keeps 1.25 from truncating to 4 through binary error; 1.3 gives 5.2, which
  // is cut to 5 quarters.
  double quarters = LeadingDouble(text) / 0.25 + 0.00001;
  if (quarters > 127.0) return 127;
  return static_cast<int8_t>(std::trunc(quarters));
}

float CoreStrengthFromText(std::string_view text) {
  double v = LeadingDouble(text);
  if (v > 99.0) return 99.0f;
  // The negated test turns a NaN parse into -1 as well.
  if (!(v >= 0.00001)) return -1.0f;
  return static_cast<float>(v);
}

uint8_t ReadingFromText(std::string_view text) {
  long v = LeadingInt(text);
  if (v >= 100) return 99;
  if (v < 0) return 0;
  return static_cast<uint8_t>(v);
}

int GeneratedSpreadLimit(int q) {
  constexpr int kMaxQuarters = static_cast<int>(kMaxDepthThousandths / kQuarterMm);
  if (q <= 0) return 0;
  // With 120 quarters as the ceiling, q = 4 gives 3, q = 118 gives 2, and any q above 120 gives 0
  // through the max.
  return std::max(0, std::min(q - 1, kMaxQuarters - q));
}

std::string_view EntryPattern(EntryField field) {
  switch (field) {
    // A reading is a byte of 0 … 99.
    case EntryField::Reading: return "\\d{0,2}";
    // Depths from 0 to 30.00 mm with up to two decimals.
    case EntryField::Measurement:
    case EntryField::AreaCarbonation:
    case EntryField::CalcCarbonation: return "(([12]?\\d)(\\.\\d{0,2})?|30(\\.0{0,2})?)?";
    // Core strengths up to 99 MPa with up to two decimals.
    case EntryField::CoreStrength: return "(([1-8]?\\d|9[0-8])(\\.\\d{0,2})?|99(\\.0{0,2})?)?";
  }
  // Reached only for a value that names none of the listed fields.
  return {};
}

std::string_view EntryRange(EntryField field) {
  switch (field) {
    case EntryField::Reading: return "回弹值为 0～99 的整数";
    case EntryField::Measurement:
    case EntryField::AreaCarbonation:
    case EntryField::CalcCarbonation: return "碳化深度为 0～30.00 mm，最多两位小数";
    case EntryField::CoreStrength: return "芯样强度为 0～99 MPa，最多两位小数";
  }
  return {};
}

}  // namespace korvane
