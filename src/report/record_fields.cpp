/*
 * Maps template field names to text for one member or for one test area of a member. Two static
 * tables, built on first use, pair a FieldName with a lambda that receives the member and a
 * FieldContext carrying the strength range, the running number, the page and the report input.
 * MemberFieldText and AreaFieldText search them linearly by name, return false for an unknown name
 * and leave out untouched in that case. Member fields listed by IsStrengthField pass through
 * StrengthOrUnreported before being returned, while area fields are returned exactly as their
 * lambda builds them. Many names are variants of one value that differ only in label, spacing,
 * unit or check boxes.
 */
#include "report/record_fields.h"

#include <array>
#include <functional>
#include <map>
#include <optional>

#include "calc/design_grade.h"
#include "calc/standards_catalogue.h"
#include "records/dates.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "report/project_fields.h"
#include "report/report_texts.h"

namespace korvane {
namespace {

using MemberFn = std::function<std::string(const MemberRecord&, const FieldContext&)>;
using AreaFn = std::function<std::string(const MemberRecord&, int, const FieldContext&)>;

// A field name made from one string only. A string_view member initialised from two strings in
// braces ({name, "description"}) would take them as a pair of iterators and compile silently;
// this type has no such constructor, so that mistake does not compile.
struct FieldName {
  // Being consteval, the constructor accepts only strings known at compile time; it is implicit so
  // table entries can be written as plain literals.
  consteval FieldName(const char* text) : text(text) {}  // NOLINT: implicit on purpose
  std::string_view text;
};

// The field names and what each means are listed for template authors in docs/templates.md.
struct MemberEntry {
  FieldName name;
  MemberFn fn;
};
struct AreaEntry {
  FieldName name;
  AreaFn fn;
};

// FieldName has no default constructor, so this list must hold exactly kReadingsPerArea names or
// the array does not compile.
constexpr std::array<FieldName, kReadingsPerArea> kReadingFields = {
    "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15", "r16"};
// One name per carbonation reading of an area, matching the three-step loop in AreaEntries.
constexpr std::array<FieldName, 3> kCarbonationFields = {"c1", "c2", "c3"};

// Options are joined by single spaces and only the chosen index is ticked: choosing 1 from {"干燥",
// "潮湿"} gives "□干燥 ☑潮湿". An index outside the list leaves every box empty.
std::string Boxes(std::initializer_list<std::string_view> options, int chosen) {
  std::string out;
  int i = 0;
  for (auto o : options) {
    if (!out.empty()) out += " ";
    out += (i++ == chosen ? "☑" : "□");
    out += o;
  }
  return out;
}

// Mean and standard deviation are stored negative when undefined: "---", else in format.
std::string Mean(const MemberRecord& m, const char* format = "%.1f") { return DefinedText(m.meanStrength, format); }
std::string Dev(const MemberRecord& m, const char* format = "%.2f") { return DefinedText(m.stdDev, format); }
// Minimum and estimate against the member's range: "<10.0", ">60.0", else in format.
std::string Min(const MemberRecord& m, const FieldContext& c, const char* format = "%.1f") {
  return InRange(m.minStrength, c.range.low, c.range.high, format);
}
std::string Estimate(const MemberRecord& m, const FieldContext& c, const char* format = "%.1f") {
  return InRange(m.estimatedStrength, c.range.low, c.range.high, format);
}

std::string Age(const MemberRecord& m, const char* format) {
  // A member without a known age prints "--"; otherwise the day count is passed to format as an
  // int.
  auto age = MemberAgeInDays(m);
  return age ? Format(format, static_cast<int>(*age)) : "--";
}

// "2024-03-05 10:20:30" from a stored date with its time; "2024-03-05" alone when the stored
// date has no time (a made-up midnight would read as a measured time).
std::string DateTime(const MemberRecord& m, const char* separator) {
  std::string_view stored = FieldText(m.testDate);
  auto colon = stored.find(':');
  // A time is taken only with two characters before the colon and at least six after it, enough
  // for "HH:MM:SS". The eight characters from colon - 2 are copied as they are.
  if (colon != std::string_view::npos && colon >= 2 && colon + 6 <= stored.size()) {
    // The day before the time of day ("2024年03月05日10:20:30").
    std::string date = DateAs(stored.substr(0, colon - 2), "%Y-%m-%d");
    // When the text before the time does not parse as a date, the whole stored text is tried
    // instead; if that also fails, the field is empty.
    if (date.empty()) date = DateAs(stored, "%Y-%m-%d");
    return date.empty() ? std::string() : date + separator + std::string(stored.substr(colon - 2, 8));
  }
  return DateAs(stored, "%Y-%m-%d");
}

std::string KindWord(const MemberRecord& m) {
  static constexpr std::array<std::string_view, 5> kinds = {"梁", "柱", "墙", "板", "承台"};
  return std::string(ListText(kinds, m.kind));
}

// Floor 0 prints "基础"; any other floor prints its number with "层", e.g. 3 gives "3层".
std::string FloorNumber(const MemberRecord& m) { return m.floor == 0 ? "基础" : Format("%d层", m.floor); }

std::string AngleNumber(int angle) {
  // Nine positions whose degrees mirror around index 4 ("0°"), so index 1 and index 7 both print
  // "60°".
  static constexpr std::array<std::string_view, 9> d = {"90°", "60°", "45°", "30°", "0°", "30°", "45°", "60°", "90°"};
  return std::string(ListText(d, angle));
}

const std::vector<MemberEntry>& MemberEntries() {
  // Names must be unique, because MemberFieldText returns the first entry whose name matches.
  static const std::vector<MemberEntry> entries = {
      {"name", [](auto& m, auto&) { return FieldUtf8(m.name); }},
      {"shortName", [](auto& m, auto&) { return FieldUtf8(m.shortName); }},
      {"kind", [](auto& m, auto&) { return KindWord(m); }},
      {"floor", [](auto& m, auto&) { return FloorNumber(m); }},
      {"designGrade", [](auto& m, auto&) { return FieldUtf8(m.designGrade); }},
      {"designGradeLine", [](auto& m, auto&) { return "设计强度等级：" + FieldUtf8(m.designGrade); }},
      {"castDate", [](auto& m, auto&) { return FieldUtf8(m.castDate); }},
      {"testDate", [](auto& m, auto&) { return FieldUtf8(m.testDate); }},
      {"testDateYmd", [](auto& m, auto&) { return DateAs(FieldText(m.testDate), "%Y年%m月%d日"); }},
      {"testDateTime2", [](auto& m, auto&) { return DateTime(m, "  "); }},
      {"testDateTime", [](auto& m, auto&) { return DateTime(m, " "); }},
      {"age", [](auto& m, auto&) { return Age(m, "%d天"); }},
      {"ageSpaced", [](auto& m, auto&) { return Age(m, "%d 天"); }},
      {"ageDays", [](auto& m, auto&) { return Age(m, "%d"); }},
      {"areaCount", [](auto& m, auto&) { return Format("%d", m.areaCount); }},
      {"areaCountText", [](auto& m, auto&) { return Format("%d个", m.areaCount); }},
      {"angle", [](auto& m, auto&) { return std::string(AngleWord(m.angle)); }},
      {"angleDegrees", [](auto& m, auto&) { return std::string(AngleDegrees(m.angle)); }},
      {"angleNumber", [](auto& m, auto&) { return AngleNumber(m.angle); }},
      {"angleLabel", [](auto& m, auto&) { return "角度:" + std::string(AngleDegrees(m.angle)); }},
      {"angleTab", [](auto& m, auto&) { return std::string(AngleDegrees(m.angle)) + "\t"; }},
      {"angleWordDegrees", [](auto& m, auto&) { return std::string(AngleWord(m.angle)) + "°"; }},
      {"angleBoxes", [](auto& m, auto&) {
         // A horizontal member ticks the first box with no degrees; any other angle ticks the
         // second box and appends its degrees.
         return m.angle == kHorizontalAngle ? std::string("☑水平 □非水平")
                                           : "□水平 ☑非水平 " + std::string(AngleDegrees(m.angle));
       }},
      {"surface", [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)); }},
      {"surfaceLabel", [](auto& m, auto&) { return "测面:" + std::string(SurfaceWord(m.surface)); }},
      {"surfaceSp", [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)) + " "; }},
      {"surfaceBoxes", [](auto& m, auto&) { return Boxes({"侧面", "表面", "底面"}, m.surface); }},
      {"moisture", [](auto& m, auto&) { return std::string(ListText(kMoistures, m.moisture)); }},
      {"moisturePad", [](auto& m, auto&) { return std::string(m.moisture ? "     潮湿" : "     风干"); }},
      {"moistureList", [](auto& m, auto&) { return std::string(m.moisture ? "潮湿" : "干燥"); }},
      {"moistureSp", [](auto& m, auto&) { return std::string(m.moisture ? "潮湿 " : "风干 "); }},
      {"moistureBoxes", [](auto& m, auto&) { return Boxes({"干燥", "潮湿"}, m.moisture); }},
      {"texture", [](auto& m, auto&) { return std::string(TextureWord(m.texture)); }},
      {"texturePad", [](auto& m, auto&) { return "     " + std::string(TextureWord(m.texture)); }},
      {"textureSp", [](auto& m, auto&) { return std::string(TextureWord(m.texture)) + " "; }},
      {"textureBoxes", [](auto& m, auto&) { return Boxes({"光洁", "粗糙"}, m.texture); }},
      {"pumped", [](auto& m, auto&) { return std::string(PumpedWord(m)); }},
      {"pumpedBoxes", [](auto& m, auto&) { return Boxes({"泵送", "非泵送"}, m.pumped ? 0 : 1); }},
      {"instrumentModel", [](auto& m, auto&) { return FieldUtf8(m.instrumentModel); }},
      {"instrumentMaker", [](auto& m, auto&) { return "(厂家:" + FieldUtf8(m.instrumentModel) + ")"; }},
      {"instrumentNo", [](auto& m, auto&) { return FieldUtf8(m.instrumentNo); }},
      {"certificateNo", [](auto& m, auto&) { return FieldUtf8(m.certificateNo); }},
      {"calibration", [](auto& m, auto&) { return Format("%d/%d", CalibrationValue(m.calibBefore), CalibrationValue(m.calibAfter)); }},
      {"calibrationSpaced", [](auto& m, auto&) { return Format("%d / %d", CalibrationValue(m.calibBefore), CalibrationValue(m.calibAfter)); }},
      {"calibBefore", [](auto& m, auto&) { return Format("检测前：%d", CalibrationValue(m.calibBefore)); }},
      {"calibAfter", [](auto& m, auto&) { return Format("检测后：%d", CalibrationValue(m.calibAfter)); }},
      {"standard", [](auto& m, auto&) { return std::string(StandardName(m.standard)); }},
      {"standardNumber", [](auto& m, auto&) { return std::string(StandardNumber(m.standard)); }},
      {"meanCarbonation", [](auto& m, auto&) { return MeanCarbonationText(m); }},
      {"meanStrength", [](auto& m, auto&) { return Mean(m); }},
      {"stdDev", [](auto& m, auto&) { return Dev(m); }},
      {"minStrength", [](auto& m, auto& c) { return Min(m, c); }},
      {"estimatedStrength", [](auto& m, auto& c) { return Estimate(m, c); }},
      {"meanStrengthEq", [](auto& m, auto&) { return Mean(m, "= %.1f"); }},
      {"stdDevEq", [](auto& m, auto&) { return Dev(m, "= %.2f"); }},
      {"minStrengthEq", [](auto& m, auto& c) { return Min(m, c, "= %.1f"); }},
      {"estimatedEq", [](auto& m, auto& c) { return Estimate(m, c, "=%.1f"); }},
      {"estimatedEqSp", [](auto& m, auto& c) {
         // Same limits as Estimate but always with a space after the sign: with a low limit of
         // 10.0, an estimate of 8.2 prints "< 10.0".
         if (m.estimatedStrength < c.range.low) return Format("< %.1f", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("> %.1f", c.range.high);
         return Format("= %.1f", m.estimatedStrength);
       }},
      {"meanStrengthMPa", [](auto& m, auto&) { return Mean(m, "%.1fMPa"); }},
      {"stdDevMPa", [](auto& m, auto&) { return Dev(m, "%.2fMPa"); }},
      {"estimatedMpa", [](auto& m, auto& c) { return Estimate(m, c, "%.1fMPa"); }},
      {"estimatedLine", [](auto& m, auto& c) {
         if (m.estimatedStrength < c.range.low) return Format("推定值 <%.1f MPa  ", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("推定值 >%.1f MPa  ", c.range.high);
         return Format("推定值 =%.1f MPa  ", m.estimatedStrength);
       }},
      {"meanLine", [](auto& m, auto&) { return "强度平均值 = " + Mean(m, "%.1f MPa") + "  "; }},
      {"stdDevLine", [](auto& m, auto&) { return "标准差 =  " + Dev(m, "%.2f MPa") + "  "; }},
      {"minLine", [](auto& m, auto& c) { return "最小强度 = " + Min(m, c) + "  MPa  "; }},
      {"estimateSentence", [](auto& m, auto& c) { return "推定强度 = " + Estimate(m, c, "%0.1f MPa"); }},
      {"percent", [](auto& m, auto& c) { return DesignPercentText(m, c.range); }},
      {"verdict", [](auto& m, auto& c) {
         // No decision from MeetsDesignGrade gives the third sentence instead of a pass or a fail.
         const std::optional<bool> meets = MeetsDesignGrade(m, c.range.low, c.range.high);
         if (!meets) return std::string("强度推定值无法判定是否满足设计要求");
         return std::string(*meets ? "强度推定值满足设计要求" : "强度推定值不满足设计要求");
       }},
      {"correctionValue", [](auto& m, auto&) { return Format("%.1f", m.correctionValue); }},
      {"no", [](auto&, auto& c) { return Format("%d", c.running); }},
      {"recordNo", [](auto&, auto& c) {
         // The project's test number followed by the running number padded to three digits: "T"
         // and 7 give "T007", and memberNo below pads to four ("T0007"). Both read c.in->project,
         // so the context must carry the report input.
         return Format("%s%03d", ProjectText(*c.in->project, "testNo").c_str(), c.running);
       }},
      {"memberNo", [](auto&, auto& c) {
         return Format("%s%04d", ProjectText(*c.in->project, "testNo").c_str(), c.running);
       }},
      {"pageRef", [](auto&, auto& c) { return Format("(回弹值见第%d页)", c.page); }},
  };
  return entries;
}

const std::vector<AreaEntry>& AreaEntries() {
  // Built by a lambda run once, because the reading and carbonation entries come from loops; the
  // resulting order is "no", r1 to r16, c1 to c3, then the derived fields.
  static const std::vector<AreaEntry> entries = [] {
    std::vector<AreaEntry> e = {
        {"no", [](auto&, int a, auto&) { return Format("%d", a + 1); }},
    };
    for (int k = 0; k < kReadingsPerArea; ++k) {
      // k is captured by value so each lambda reads its own column of the area's readings.
      e.push_back({kReadingFields[k], [k](auto& m, int a, auto&) { return Format("%d", m.readings[a][k]); }});
    }
    for (int k = 0; k < 3; ++k) {
      // Carbonation readings in mm; an area without its own carbonation has none to show.
      e.push_back({kCarbonationFields[k], [k](auto& m, int a, auto&) {
                     int q = m.carbonationReadings[a][k];
                     // The stored reading counts quarters of a millimetre: 6 prints "1.50". A
                     // negative reading, or an area whose own carbonation is negative, prints
                     // nothing.
                     return q < 0 || m.areaCarbonation[a] < 0 ? std::string() : Format("%.2f", q * 0.25);
                   }});
    }
    std::vector<AreaEntry> more = {
        {"mean", [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a]); }},
        {"angleCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.angleCorrection[a]); }},
        {"angleCorrected", [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a]); }},
        {"surfaceCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.surfaceCorrection[a]); }},
        {"corrected", [](auto& m, int a, auto&) {
           // All corrections are added to the mean rebound: 36.0 with -2.1 and 0.5 gives "34.4";
           // angleCorrected above leaves out the surface correction.
           return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a] + m.surfaceCorrection[a]);
         }},
        {"carbonation", [](auto& m, int a, auto&) { return DepthText(m.areaCarbonation[a]); }},
        {"converted", [](auto& m, int a, auto& c) {
           return InRange(m.convertedStrength[a], c.range.low, c.range.high);
         }},
        {"convertedSp", [](auto& m, int a, auto& c) {
           double v = m.convertedStrength[a];
           // Out-of-range values print the range limit, not the value: with a high limit of 60.0,
           // 63.4 prints "> 60.0".
           if (v < c.range.low) return Format("< %.1f", c.range.low);
           if (v > c.range.high) return Format("> %.1f", c.range.high);
           return Format("%.1f", v);
         }},
        {"pumpedCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.pumpedCorrection[a]); }},
        {"core", [](auto& m, int a, auto&) {
           // A zero or negative core strength leaves the cell empty.
           return m.coreStrength[a] > 0 ? Format("%.1f", m.coreStrength[a]) : std::string();
         }},
        {"final", [](auto& m, int a, auto& c) { return InRange(m.areaStrength[a], c.range.low, c.range.high); }},
    };
    e.insert(e.end(), more.begin(), more.end());
    return e;
  }();
  return entries;
}

// Fields that show one of the member's strengths or what follows from them.
bool IsStrengthField(std::string_view name) {
  // These names must match entries in MemberEntries; a strength field missing from this list is
  // printed without going through StrengthOrUnreported.
  static constexpr std::string_view kNames[] = {
      "meanStrength", "stdDev", "minStrength", "estimatedStrength", "meanStrengthEq", "stdDevEq",
      "minStrengthEq", "estimatedEq", "estimatedEqSp", "meanStrengthMPa", "stdDevMPa", "estimatedMpa",
      "estimatedLine", "meanLine", "stdDevLine", "minLine", "estimateSentence", "percent", "verdict"};
  for (auto n : kNames) {
    if (n == name) return true;
  }
  return false;
}

}  // namespace

// On an unknown name, out keeps whatever it held before.
bool MemberFieldText(std::string_view name, const MemberRecord& m, const FieldContext& ctx, std::string& out) {
  for (const auto& e : MemberEntries()) {
    if (e.name.text == name) {
      out = IsStrengthField(name) ? StrengthOrUnreported(m, e.fn(m, ctx)) : e.fn(m, ctx);
      return true;
    }
  }
  return false;
}

// a indexes the member's per-area arrays directly, with no range check here.
bool AreaFieldText(std::string_view name, const MemberRecord& m, int a, const FieldContext& ctx, std::string& out) {
  for (const auto& e : AreaEntries()) {
    if (e.name.text == name) {
      out = e.fn(m, a, ctx);
      return true;
    }
  }
  return false;
}

}  // namespace korvane
