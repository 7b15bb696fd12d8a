/*
 * Turns member results into the UTF-8 texts that the report formats print. Numbers are clamped to
 * a member's strength range as "<low" or ">high" markers, and values stored negative as undefined
 * become dashes. Carbonation depths kept in quarter units are scaled by 0.25. Grade percentages
 * are rounded once from the raw ratio, floors become Chinese numerals, coded fields become words,
 * and record dates are laid out again through a small %Y/%m/%d pattern.
 */
#include "report/report_texts.h"

#include "calc/carbonation.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calc/round_half_even.h"
#include "records/dates.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {

// Out of range the bound is shown, not the value: 8.3 against a range of 10 to 60 prints "<10.0"
// and 61 prints ">60.0". Only values inside the range reach format.
std::string InRange(double v, double low, double high, const char* format) {
  if (v < low) return Format("<%.1f", low);
  if (v > high) return Format(">%.1f", high);
  return Format(format, v);
}

std::string DefinedText(double v, const char* format) { return v < 0 ? "---" : Format(format, v); }

std::string MeanCarbonationText(const MemberRecord& m, const char* format) {
  return m.meanCarbonation < 0 ? "--" : Format(format, m.meanCarbonation);
}

namespace {
// The member list's percentage of the grade, one decimal.
double ListPercent(double strength, int grade) { return RoundHalfEven(strength / grade * 100.0, 1); }
}  // namespace

namespace {
// A whole percentage, rounded once from the unrounded ratio (26.46 % is 26, not 26.5 then 27).
double WholePercent(double strength, int grade) { return std::round(strength * 100.0 / grade); }
}  // namespace

std::string GradePercentText(double s, int g, const StrengthRange& r) {
  if (g <= 0) return "0";
  // Outside the range the bound itself becomes the percentage: low 10 at grade 40 gives "<25", and
  // high 60 gives ">150".
  if (s < r.low) return Format("<%.0f", WholePercent(r.low, g));
  if (s > r.high) return Format(">%.0f", WholePercent(r.high, g));
  return Format("%.0f", WholePercent(s, g));
}

std::string DesignPercentText(const MemberRecord& m, const StrengthRange& r) {
  int g = GradeNumber(m);
  return g > 0 ? GradePercentText(m.estimatedStrength, g, r) : std::string("---%");
}

std::string StrengthOrUnreported(const MemberRecord& m, std::string text) {
  return StrengthsReportable(m) ? text : std::string(kUnreportedStrength);
}

std::string DepthText(int quarters, const char* format) {
  return quarters < 0 ? "--" : Format(format, quarters * 0.25);
}

std::string ChineseNumeral(int n) {
  static const std::array<const char*, 10> digits = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static const std::array<const char*, 10> units = {"", "", "十", "佰", "仟", "万", "十", "佰", "仟", "亿"};
  // The sign is dropped here, and FloorText adds "地下" for negative floors. Zero gives an empty
  // digit string and so an empty result.
  long v = std::labs(static_cast<long>(n));
  std::string d = v == 0 ? std::string() : std::to_string(v);
  std::string out;
  for (std::size_t i = 0; i < d.size(); ++i) {
    out += digits[static_cast<std::size_t>(d[i] - '0')];
    std::size_t place = d.size() - i;
    // Each digit is followed by the unit for its place from the right, up to the ninth place. A
    // zero digit adds no character but still adds its unit, which is how 105 becomes 一佰十五.
    if (place < units.size()) out += units[place];
  }
  // From ten to nineteen the leading 一 is cut: 12 is built as 一十二 and returned as 十二.
  if (v >= 10 && v <= 19) out.erase(0, std::string_view("一").size());
  return out;
}

std::string FloorText(int floor) {
  return floor < 0 ? "地下" + ChineseNumeral(floor) + "层" : ChineseNumeral(floor) + "层";
}

std::string_view PumpedWord(const MemberRecord& m) {
  return m.pumped == 0 ? "非泵送" : m.pumped == 1 ? "泵送" : "";
}
std::string_view SurfaceWord(int surface) { return ListText(kSurfaces, surface); }
std::string_view TextureWord(int texture) { return ListText(kTextures, texture); }
std::string_view AngleWord(int angle) { return ListText(kAngles, angle); }
std::string_view AngleDegrees(int angle) {
  static constexpr std::array<std::string_view, 9> words = {
      "向上90°", "向上60°", "向上45°", "向上30°", "水平", "向下30°", "向下45°", "向下60°", "向下90°"};
  return ListText(words, angle);
}

std::string DateAs(std::string_view gbkDate, const char* layout) {
  auto d = ParseRecordDate(gbkDate);
  if (!d) return {};
  std::string out;
  for (const char* p = layout; *p; ++p) {
    // '%' followed by Y, m or d inserts the zero-padded year, month or day. '%' before any other
    // character yields that character alone, and a '%' at the very end is copied unchanged.
    if (*p == '%' && p[1]) {
      ++p;
      if (*p == 'Y') out += Format("%04d", d->year);
      else if (*p == 'm') out += Format("%02d", d->month);
      else if (*p == 'd') out += Format("%02d", d->day);
      else out += *p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace korvane
