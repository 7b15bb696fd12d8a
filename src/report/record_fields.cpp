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

struct MemberEntry {
  FieldInfo info;
  MemberFn fn;
};
struct AreaEntry {
  FieldInfo info;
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
      {{"name", "构件名称"}, [](auto& m, auto&) { return Text(m.name); }},
      {{"shortName", "构件简称"}, [](auto& m, auto&) { return Text(m.shortName); }},
      {{"kind", "构件类型（梁、柱、墙、板、承台）"}, [](auto& m, auto&) { return KindWord(m); }},
      {{"floor", "楼层（\"%d层\"，0 为\"基础\"）"}, [](auto& m, auto&) { return FloorNumber(m); }},
      {{"designGrade", "设计强度等级"}, [](auto& m, auto&) { return Text(m.designGrade); }},
      {{"designGradeLine", "\"设计强度等级：%s\""}, [](auto& m, auto&) { return "设计强度等级：" + Text(m.designGrade); }},
      {{"castDate", "浇筑日期（原样）"}, [](auto& m, auto&) { return Text(m.castDate); }},
      {{"testDate", "检测日期（原样）"}, [](auto& m, auto&) { return Text(m.testDate); }},
      {{"testDateYmd", "检测日期 \"%Y年%m月%d日\""}, [](auto& m, auto&) { return DateAs(FieldText(m.testDate), "%Y年%m月%d日"); }},
      {{"testDateTime2", "检测时间 \"%Y-%m-%d  %H:%M:%S\""}, [](auto& m, auto&) { return DateTime(m, "  "); }},
      {{"testDateTime", "检测时间 \"%Y-%m-%d %H:%M:%S\""}, [](auto& m, auto&) { return DateTime(m, " "); }},
      {{"age", "龄期 \"%d天\""}, [](auto& m, auto&) { return Age(m, "%d天"); }},
      {{"ageSpaced", "龄期 \"%d 天\""}, [](auto& m, auto&) { return Age(m, "%d 天"); }},
      {{"ageDays", "龄期天数 \"%d\"，日期无法识别时 \"--\""}, [](auto& m, auto&) { return Age(m, "%d"); }},
      {{"areaCount", "测区数 \"%d\""}, [](auto& m, auto&) { return Format("%d", m.areaCount); }},
      {{"areaCountText", "测区数 \"%d个\""}, [](auto& m, auto&) { return Format("%d个", m.areaCount); }},
      {{"angle", "测试角度（向上90 … 向下90）"}, [](auto& m, auto&) { return std::string(AngleWord(m.angle)); }},
      {{"angleDegrees", "测试角度（向上90° … 水平 … 向下90°）"}, [](auto& m, auto&) { return std::string(AngleDegrees(m.angle)); }},
      {{"angleNumber", "测试角度的度数（90° … 30°）"}, [](auto& m, auto&) { return AngleNumber(m.angle); }},
      {{"angleLabel", "\"角度:向上90°\" …"}, [](auto& m, auto&) { return "角度:" + std::string(AngleDegrees(m.angle)); }},
      {{"angleTab", "测试角度后接制表符"}, [](auto& m, auto&) { return std::string(AngleDegrees(m.angle)) + "\t"; }},
      {{"angleWordDegrees", "测试角度 \"%s°\"（向上90° … 水平0° …）"}, [](auto& m, auto&) { return std::string(AngleWord(m.angle)) + "°"; }},
      {{"angleBoxes", "水平/非水平勾选框，非水平时写出角度"}, [](auto& m, auto&) {
         return m.angle == kHorizontalAngle ? std::string("☑水平 □非水平")
                                           : "□水平 ☑非水平 " + std::string(AngleDegrees(m.angle));
       }},
      {{"surface", "测试面（侧面、表面、底面）"}, [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)); }},
      {{"surfaceLabel", "\"测面:侧面\" …"}, [](auto& m, auto&) { return "测面:" + std::string(SurfaceWord(m.surface)); }},
      {{"surfaceSp", "测试面后接空格"}, [](auto& m, auto&) { return std::string(SurfaceWord(m.surface)) + " "; }},
      {{"surfaceBoxes", "测试面勾选框"}, [](auto& m, auto&) { return Boxes({"侧面", "表面", "底面"}, m.surface); }},
      {{"moisture", "干湿状态（干燥、潮湿）"}, [](auto& m, auto&) { return std::string(ListText(kMoistures, m.moisture)); }},
      {{"moisturePad", "\"     风干\"/\"     潮湿\""}, [](auto& m, auto&) { return std::string(m.moisture ? "     潮湿" : "     风干"); }},
      {{"moistureList", "\"干燥、\"/\"潮湿、\""}, [](auto& m, auto&) { return std::string(m.moisture ? "潮湿、" : "干燥、"); }},
      {{"moistureSp", "\"风干 \"/\"潮湿 \""}, [](auto& m, auto&) { return std::string(m.moisture ? "潮湿 " : "风干 "); }},
      {{"moistureBoxes", "干湿状态勾选框"}, [](auto& m, auto&) { return Boxes({"干燥", "潮湿"}, m.moisture); }},
      {{"texture", "表面状态（光洁、粗糙）"}, [](auto& m, auto&) { return std::string(TextureWord(m.texture)); }},
      {{"texturePad", "\"     光洁\"/\"     粗糙\""}, [](auto& m, auto&) { return "     " + std::string(TextureWord(m.texture)); }},
      {{"textureSp", "表面状态后接空格"}, [](auto& m, auto&) { return std::string(TextureWord(m.texture)) + " "; }},
      {{"textureBoxes", "表面状态勾选框"}, [](auto& m, auto&) { return Boxes({"光洁", "粗糙"}, m.texture); }},
      {{"pumped", "泵送/非泵送"}, [](auto& m, auto&) { return std::string(PumpedWord(m)); }},
      {{"pumpedBoxes", "泵送勾选框"}, [](auto& m, auto&) { return Boxes({"泵送", "非泵送"}, m.pumped ? 0 : 1); }},
      {{"instrumentModel", "仪器型号"}, [](auto& m, auto&) { return Text(m.instrumentModel); }},
      {{"instrumentMaker", "\"(厂家:%s)\"，仪器型号"}, [](auto& m, auto&) { return "(厂家:" + Text(m.instrumentModel) + ")"; }},
      {{"instrumentNo", "仪器编号"}, [](auto& m, auto&) { return Text(m.instrumentNo); }},
      {{"certificateNo", "检定证书编号"}, [](auto& m, auto&) { return Text(m.certificateNo); }},
      {{"calibration", "率定值 \"%d/%d\"（检测前/检测后）"}, [](auto& m, auto&) { return Format("%d/%d", m.calibBefore + 78, m.calibAfter + 78); }},
      {{"calibrationSpaced", "率定值 \"%d / %d\""}, [](auto& m, auto&) { return Format("%d / %d", m.calibBefore + 78, m.calibAfter + 78); }},
      {{"calibBefore", "\"检测前：%d\""}, [](auto& m, auto&) { return Format("检测前：%d", m.calibBefore + 78); }},
      {{"calibAfter", "\"检测后：%d\""}, [](auto& m, auto&) { return Format("检测后：%d", m.calibAfter + 78); }},
      {{"standard", "规程简称"}, [](auto& m, auto&) { return std::string(StandardName(m.standard)); }},
      {{"standardNumber", "规程编号"}, [](auto& m, auto&) { return std::string(StandardNumber(m.standard)); }},
      {{"meanCarbonation", "平均碳化深度 \"%.1f\"，未测 \"--\""}, [](auto& m, auto&) { return m.meanCarbonation < 0 ? std::string("--") : Format("%.1f", m.meanCarbonation); }},
      {{"meanStrength", "强度平均值 \"%.1f\"，无 \"---\""}, [](auto& m, auto&) { return Mean(m); }},
      {{"stdDev", "标准差 \"%.2f\"，无 \"---\""}, [](auto& m, auto&) { return Dev(m); }},
      {{"minStrength", "最小值 \"%.1f\"，低于10为 \"<10\""}, [](auto& m, auto&) { return Below10(m.minStrength, "%.1f"); }},
      {{"estimatedStrength", "推定值 \"%.1f\"，换算范围外 \"<%.1f\"/\">%.1f\""}, [](auto& m, auto& c) { return InRange(m.estimatedStrength, c.range.low, c.range.high); }},
      {{"meanStrengthEq", "\"= %.1f\""}, [](auto& m, auto&) { return Format("= %.1f", m.meanStrength); }},
      {{"stdDevEq", "\"= %.2f\""}, [](auto& m, auto&) { return Format("= %.2f", m.stdDev); }},
      {{"minStrengthEq", "\"= %.1f\""}, [](auto& m, auto&) { return Format("= %.1f", m.minStrength); }},
      {{"estimatedEq", "\"=%.1f\"，范围外 \"<%.1f\"/\">%.1f\""}, [](auto& m, auto& c) { return InRange(m.estimatedStrength, c.range.low, c.range.high, "=%.1f"); }},
      {{"estimatedEqSp", "\"= %.1f\"，范围外 \"< %.1f\"/\"> %.1f\""}, [](auto& m, auto& c) {
         if (m.estimatedStrength < c.range.low) return Format("< %.1f", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("> %.1f", c.range.high);
         return Format("= %.1f", m.estimatedStrength);
       }},
      {{"meanStrengthMPa", "\"%.1fMPa\""}, [](auto& m, auto&) { return Format("%.1fMPa", m.meanStrength); }},
      {{"stdDevMPa", "\"%.2fMPa\""}, [](auto& m, auto&) { return Format("%.2fMPa", m.stdDev); }},
      {{"estimatedMpa", "\"%.1fMpa\""}, [](auto& m, auto&) { return Format("%.1fMpa", m.estimatedStrength); }},
      {{"estimatedLine", "\"推定值 <%.1f MPa  \" / \"推定值 >%.1f MPa  \" / \"推定值 =%.1f MPa  \""}, [](auto& m, auto& c) {
         if (m.estimatedStrength < c.range.low) return Format("推定值 <%.1f MPa  ", c.range.low);
         if (m.estimatedStrength > c.range.high) return Format("推定值 >%.1f MPa  ", c.range.high);
         return Format("推定值 =%.1f MPa  ", m.estimatedStrength);
       }},
      {{"meanLine", "\"强度平均值 = %.1f MPa  \""}, [](auto& m, auto&) { return Format("强度平均值 = %.1f MPa  ", m.meanStrength); }},
      {{"stdDevLine", "\"标准差 =  %.2f MPa  \""}, [](auto& m, auto&) { return Format("标准差 =  %.2f MPa  ", m.stdDev); }},
      {{"minLine", "\"最小强度 = %.1f  MPa  \"，低于换算范围 \"最小强度 = <%.1f  MPa  \""}, [](auto& m, auto& c) {
         return m.minStrength < c.range.low ? Format("最小强度 = <%.1f  MPa  ", c.range.low)
                                             : Format("最小强度 = %.1f  MPa  ", m.minStrength);
       }},
      {{"estimateSentence", "\"推定强度 = %0.1f Mpa\""}, [](auto& m, auto&) { return Format("推定强度 = %0.1f Mpa", m.estimatedStrength); }},
      {{"percent", "推定值占设计强度的百分比 \"%.0f\"，无等级 \"---%\""}, [](auto& m, auto&) {
         int g = Grade(m);
         return g > 0 ? Format("%.0f", m.estimatedStrength / g * 100.0) : std::string("---%");
       }},
      {{"verdict", "\"强度推定值满足设计要求\"/\"强度推定值不满足设计要求\""}, [](auto& m, auto&) {
         return std::string(Grade(m) <= m.estimatedStrength ? "强度推定值满足设计要求" : "强度推定值不满足设计要求");
       }},
      {{"correctionValue", "修正量 \"%.1f\""}, [](auto& m, auto&) { return Format("%.1f", m.correctionValue); }},
      {{"no", "序号"}, [](auto&, auto& c) { return Format("%d", c.running); }},
      {{"recordNo", "记录编号 \"%s%03d\"（试验编号 + 序号）"}, [](auto&, auto& c) {
         return Format("%s%03d", ProjectText(*c.in->project, "testNo").c_str(), c.running);
       }},
      {{"memberNo", "构件编号 \"%s%04d\"（试验编号 + 序号）"}, [](auto&, auto& c) {
         return Format("%s%04d", ProjectText(*c.in->project, "testNo").c_str(), c.running);
       }},
      {{"pageRef", "\"(回弹值见第%d页)\""}, [](auto&, auto& c) { return Format("(回弹值见第%d页)", c.page); }},
  };
  return entries;
}

const std::vector<AreaEntry>& AreaEntries() {
  static const std::vector<AreaEntry> entries = [] {
    std::vector<AreaEntry> e = {
        {{"no", "测区号"}, [](auto&, int a, auto&) { return Format("%d", a + 1); }},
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
        {{"mean", "平均回弹值 \"%.1f\""}, [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a]); }},
        {{"angleCorrection", "角度修正值"}, [](auto& m, int a, auto&) { return Format("%.1f", m.angleCorrection[a]); }},
        {{"angleCorrected", "角度修正后"}, [](auto& m, int a, auto&) { return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a]); }},
        {{"surfaceCorrection", "浇筑面修正值"}, [](auto& m, int a, auto&) { return Format("%.1f", m.surfaceCorrection[a]); }},
        {{"corrected", "角度与浇筑面修正后"}, [](auto& m, int a, auto&) {
           return Format("%.1f", m.meanRebound[a] + m.angleCorrection[a] + m.surfaceCorrection[a]);
         }},
        {{"carbonation", "碳化深度 \"%.1f\"，未测 \"--\""}, [](auto& m, int a, auto&) { return DepthText(m.areaCarbonation[a]); }},
        {{"converted", "换算强度 \"%.1f\"，范围外 \"<%.1f\"/\">%.1f\""}, [](auto& m, int a, auto& c) {
           return InRange(m.convertedStrength[a], c.range.low, c.range.high);
         }},
        {{"convertedSp", "换算强度，范围外 \"< %.1f\"/\"> %.1f\""}, [](auto& m, int a, auto& c) {
           double v = m.convertedStrength[a];
           if (v < c.range.low) return Format("< %.1f", c.range.low);
           if (v > c.range.high) return Format("> %.1f", c.range.high);
           return Format("%.1f", v);
         }},
        {{"pumpedCorrection", "泵送修正值"}, [](auto& m, int a, auto&) { return Format("%.1f", m.pumpedCorrection[a]); }},
        {{"core", "芯样强度（无芯样为空）"}, [](auto& m, int a, auto&) {
           return m.coreStrength[a] > 0 ? Format("%.1f", m.coreStrength[a]) : std::string();
         }},
        {{"final", "测区强度（修正后）"}, [](auto& m, int a, auto&) { return Format("%.1f", m.areaStrength[a]); }},
    };
    e.insert(e.end(), more.begin(), more.end());
    return e;
  }();
  return entries;
}

}  // namespace

bool MemberFieldText(std::string_view name, const MemberRecord& m, const FieldContext& ctx, std::string& out) {
  for (const auto& e : MemberEntries()) {
    if (e.info.name == name) {
      out = e.fn(m, ctx);
      return true;
    }
  }
  return false;
}

bool AreaFieldText(std::string_view name, const MemberRecord& m, int a, const FieldContext& ctx, std::string& out) {
  for (const auto& e : AreaEntries()) {
    if (e.info.name == name) {
      out = e.fn(m, a, ctx);
      return true;
    }
  }
  return false;
}

const std::vector<FieldInfo>& MemberFieldInfos() {
  static const std::vector<FieldInfo> infos = [] {
    std::vector<FieldInfo> v;
    for (const auto& e : MemberEntries()) v.push_back(e.info);
    return v;
  }();
  return infos;
}

const std::vector<FieldInfo>& AreaFieldInfos() {
  static const std::vector<FieldInfo> infos = [] {
    std::vector<FieldInfo> v;
    for (const auto& e : AreaEntries()) v.push_back(e.info);
    return v;
  }();
  return infos;
}

}  // namespace korvane
