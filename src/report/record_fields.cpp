#include "report/record_fields.h"

#include <array>
#include <functional>
#include <map>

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

// The field names and what each means are listed for template authors in docs/templates.md.
struct MemberEntry {
  std::string_view name;
  MemberFn fn;
};
struct AreaEntry {
  std::string_view name;
  AreaFn fn;
};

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

std::string Mean(const MemberRecord& m) { return m.meanStrength < 0 ? "---" : Format("%.1f", m.meanStrength); }
std::string Dev(const MemberRecord& m) { return m.stdDev < 0 ? "---" : Format("%.2f", m.stdDev); }

std::string Age(const MemberRecord& m, const char* format) {
  auto age = MemberAgeInDays(m);
  return age ? Format(format, static_cast<int>(*age)) : "--";
}

// "2024-03-05 10:20:30" from a stored date with or without its time.
std::string DateTime(const MemberRecord& m, const char* separator) {
  std::string date = DateAs(FieldText(m.testDate), "%Y-%m-%d");
  if (date.empty()) return {};
  std::string_view stored = FieldText(m.testDate);
  std::string time = "00:00:00";
  auto colon = stored.find(':');
  if (colon != std::string_view::npos && colon >= 2 && colon + 6 <= stored.size()) {
    time = std::string(stored.substr(colon - 2, 8));
  }
  return date + separator + time;
}

std::string KindWord(const MemberRecord& m) {
  static constexpr std::array<std::string_view, 5> kinds = {"梁", "柱", "墙", "板", "承台"};
  return std::string(ListText(kinds, m.kind));
}

std::string FloorNumber(const MemberRecord& m) { return m.floor == 0 ? "基础" : Format("%d层", m.floor); }

std::string AngleNumber(int angle) {
  static constexpr std::array<std::string_view, 9> d = {"90°", "60°", "45°", "30°", "0°", "30°", "45°", "60°", "90°"};
  return std::string(ListText(d, angle));
}

int Grade(const MemberRecord& m) { return GradeNumber(m); }

const std::vector<MemberEntry>& MemberEntries() {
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
         return m.angle == kHorizontalAngle ? std::string("☑水平 □非水平")
                                           : "□水平 ☑非水平 " + std::string(AngleDegrees(m.angle));
       }},
      {"surface", [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)); }},
      {"surfaceLabel", [](auto& m, auto&) { return "测面:" + std::string(SurfaceWord(m.surface)); }},
      {"surfaceSp", [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)) + " "; }},
      {"surfaceBoxes", [](auto& m, auto&) { return Boxes({"侧面", "表面", "底面"}, m.surface); }},
      {"moisture", [](auto& m, auto&) { return std::string(ListText(kMoistures, m.moisture)); }},
      {"moisturePad", [](auto& m, auto&) { return std::string(m.moisture ? "     潮湿" : "     风干"); }},
      {"moistureList", [](auto& m, auto&) { return std::string(m.moisture ? "潮湿、" : "干燥、"); }},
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
      {"meanCarbonation", [](auto& m, auto&) { return m.meanCarbonation < 0 ? std::string("--") : Format("%.1f", m.meanCarbonation); }},
      {"meanStrength", [](auto& m, auto&) { return Mean(m); }},
      {"stdDev", [](auto& m, auto&) { return Dev(m); }},
      {"minStrength", [](auto& m, auto&) { return Below10(m.minStrength, "%.1f"); }},
      {"estimatedStrength", [](auto& m, auto& c) { return InRange(m.estimatedStrength, c.range.low, c.range.high); }},
      {"meanStrengthEq", [](auto& m, auto&) { return Format("= %.1f", m.meanStrength); }},
      {"stdDevEq", [](auto& m, auto&) { return Format("= %.2f", m.stdDev); }},
      {"minStrengthEq", [](auto& m, auto&) { return Format("= %.1f", m.minStrength); }},
      {"estimatedEq", [](auto& m, auto& c) { return InRange(m.estimatedStrength, c.range.low, c.range.high, "=%.1f"); }},
      {"estimatedEqSp", [](auto& m, auto& c) {
         if (m.estimatedStrength < c.range.low) return Format("< %.1f", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("> %.1f", c.range.high);
         return Format("= %.1f", m.estimatedStrength);
       }},
      {"meanStrengthMPa", [](auto& m, auto&) { return Format("%.1fMPa", m.meanStrength); }},
      {"stdDevMPa", [](auto& m, auto&) { return Format("%.2fMPa", m.stdDev); }},
      {"estimatedMpa", [](auto& m, auto&) { return Format("%.1fMpa", m.estimatedStrength); }},
      {"estimatedLine", [](auto& m, auto& c) {
         if (m.estimatedStrength < c.range.low) return Format("推定值 <%.1f MPa  ", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("推定值 >%.1f MPa  ", c.range.high);
         return Format("推定值 =%.1f MPa  ", m.estimatedStrength);
       }},
      {"meanLine", [](auto& m, auto&) { return Format("强度平均值 = %.1f MPa  ", m.meanStrength); }},
      {"stdDevLine", [](auto& m, auto&) { return Format("标准差 =  %.2f MPa  ", m.stdDev); }},
      {"minLine", [](auto& m, auto& c) {
         return m.minStrength < c.range.low ? Format("最小强度 = <%.1f  MPa  ", c.range.low)
                                             : Format("最小强度 = %.1f  MPa  ", m.minStrength);
       }},
      {"estimateSentence", [](auto& m, auto&) { return Format("推定强度 = %0.1f Mpa", m.estimatedStrength); }},
      {"percent", [](auto& m, auto&) {
         int g = Grade(m);
         return g > 0 ? Format("%.0f", m.estimatedStrength / g * 100.0) : std::string("---%");
       }},
      {"verdict", [](auto& m, auto&) {
         return std::string(Grade(m) <= m.estimatedStrength ? "强度推定值满足设计要求" : "强度推定值不满足设计要求");
       }},
      {"correctionValue", [](auto& m, auto&) { return Format("%.1f", m.correctionValue); }},
      {"no", [](auto&, auto& c) { return Format("%d", c.running); }},
      {"recordNo", [](auto&, auto& c) {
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
  static const std::vector<AreaEntry> entries = [] {
    std::vector<AreaEntry> e = {
        {"no", [](auto&, int a, auto&) { return Format("%d", a + 1); }},
    };
    static const char* readingNames[kReadingsPerArea] = {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8",
                                                         "r9", "r10", "r11", "r12", "r13", "r14", "r15", "r16"};
    for (int k = 0; k < kReadingsPerArea; ++k) {
      e.push_back({{readingNames[k], "第1…16个回弹值"}, [k](auto& m, int a, auto&) { return Format("%d", m.readings[a][k]); }});
    }
    static const char* carbNames[3] = {"c1", "c2", "c3"};
    for (int k = 0; k < 3; ++k) {
      e.push_back({{carbNames[k], "第1…3个碳化深度读数（mm，未测为空）"}, [k](auto& m, int a, auto&) {
                     int q = m.carbonationReadings[a][k];
                     // An area without its own carbonation has no readings to show.
                     return q < 0 || m.areaCarbonation[a] < 0 ? std::string() : Format("%.2f", q * 0.25);
                   }});
    }
    std::vector<AreaEntry> more = {
        {"mean", [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a]); }},
        {"angleCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.angleCorrection[a]); }},
        {"angleCorrected", [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a]); }},
        {"surfaceCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.surfaceCorrection[a]); }},
        {"corrected", [](auto& m, int a, auto&) {
           return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a] + m.surfaceCorrection[a]);
         }},
        {"carbonation", [](auto& m, int a, auto&) { return DepthText(m.areaCarbonation[a]); }},
        {"converted", [](auto& m, int a, auto& c) {
           return InRange(m.convertedStrength[a], c.range.low, c.range.high);
         }},
        {"convertedSp", [](auto& m, int a, auto& c) {
           double v = m.convertedStrength[a];
           if (v < c.range.low) return Format("< %.1f", c.range.low);
           if (v > c.range.high) return Format("> %.1f", c.range.high);
           return Format("%.1f", v);
         }},
        {"pumpedCorrection", [](auto& m, int a, auto&) { return Format("%.1f", m.pumpedCorrection[a]); }},
        {"core", [](auto& m, int a, auto&) {
           return m.coreStrength[a] > 0 ? Format("%.1f", m.coreStrength[a]) : std::string();
         }},
        {"final", [](auto& m, int a, auto&) { return Format("%.1f", m.areaStrength[a]); }},
    };
    e.insert(e.end(), more.begin(), more.end());
    return e;
  }();
  return entries;
}

// Fields that show one of the member's strengths or what follows from them.
bool IsStrengthField(std::string_view name) {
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

bool MemberFieldText(std::string_view name, const MemberRecord& m, const FieldContext& ctx, std::string& out) {
  for (const auto& e : MemberEntries()) {
    if (e.name == name) {
      out = IsStrengthField(name) ? StrengthOrUnreported(m, e.fn(m, ctx)) : e.fn(m, ctx);
      return true;
    }
  }
  return false;
}

bool AreaFieldText(std::string_view name, const MemberRecord& m, int a, const FieldContext& ctx, std::string& out) {
  for (const auto& e : AreaEntries()) {
    if (e.name == name) {
      out = e.fn(m, a, ctx);
      return true;
    }
  }
  return false;
}

}  // namespace korvane
