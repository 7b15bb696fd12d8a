/*
 * Holds the fixed catalogue of evaluation standards as one constexpr array whose position is the
 * index stored in member records, and answers every query by index through FindStandard.
 * FindStandard checks the index and yields nullptr outside 0..28, and the name, number and
 * rule-file helpers turn that into an empty result. The texts are string literals held by
 * string_view, so the views handed out stay valid for the whole program.
 */
#include "calc/standards_catalogue.h"

#include <array>

namespace korvane {
namespace {

using A = AngleSource;
using S = SurfaceSource;

// Index order is the StandardIndex stored in member records.
constexpr std::array<StandardInfo, kStandardCount> kStandards{{
    {"北京规程", "DB11/T 1446-2017", "北京规程", "", 15.0, 60.0, true, false, A::None, S::RuleFile},
    {"交通规程", "JTG/T J21-2011", "全国旧版", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"辽宁规程", "DB21/T834-2000", "辽宁规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"辽宁长卵", "DB21/T834-2000", "辽宁长卵", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"辽宁长碎", "DB21/T834-2000", "辽宁长碎", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"全国规程", "JGJ/T23-2011", "全国新版", "全国旧版", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"陕西规程", "DBJ/T61-46-2007", "陕西规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"浙江卵石", "DB33/T1049-2016", "浙江卵石", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"浙江碎石", "DB33/T1049-2016", "浙江碎石", "", 15.0, 80.0, false, false, A::RuleFile, S::RuleFile},
    {"专用规程", "专用规程", "专用规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"上海规程", "DG/T J08-2020-2007", "上海规程", "", 10.0, 70.0, false, false, A::RuleFile, S::RuleFile},
    {"江苏规程", "DGJ32/TJ145-2012", "江苏规程", "", 10.0, 60.0, false, false, A::None, S::None},
    {"山东规程", "山东规程", "山东规程", "", 10.0, 60.0, false, false, A::RuleFile, S::BuiltinTableIfPumped},
    {"福建卵石", "DBJ/T13-71-2015", "福建卵石", "", 10.0, 60.0, false, true, A::RuleFile, S::RuleFile},
    {"福建碎石", "DBJ/T13-71-2015", "福建碎石", "", 10.0, 60.0, false, true, A::RuleFile, S::RuleFile},
    {"重庆碎石", "重庆碎石", "重庆碎石", "", 10.0, 60.0, false, true, A::RuleFile, S::RuleFile},
    {"重庆卵石", "重庆卵石", "重庆卵石", "", 10.0, 40.0, false, true, A::RuleFile, S::RuleFile},
    {"重庆泵送", "重庆泵送", "重庆泵送", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"宁夏规程", "DB64/T697-2011", "宁夏规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"河南规程", "DBJ41/T056-2004", "河南规程", "", 15.0, 80.0, false, false, A::RuleFile, S::RuleFile},
    {"云南规程", "DBJ53/T-52-6-2013", "云南规程", "", 15.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"贵州泵送", "DBJ52/T 017-2014", "贵州泵送", "", 10.0, 60.0, false, false, A::BuiltinTable, S::RuleFile},
    {"贵州非泵", "DBJ52/T 017-2014", "贵州非泵", "", 10.0, 50.0, false, false, A::RuleFile, S::RuleFile},
    // The printed numbers of 23 and 24 are the ones the catalogue has always carried.
    {"福建新泵", "DG/T J08-2020-2007", "福建新泵", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"兰州规程", "DBJ/T13-71-2015", "兰州规程", "", 14.0, 70.0, false, false, A::RuleFile, S::RuleFile},
    {"安徽规程", "DB34/T 5012-2015", "安徽规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
    {"深圳规程", "SJG28-2016", "深圳规程", "", 10.0, 80.0, true, false, A::None, S::RuleFile},
    {"青岛规程", "DB37/T 2366-2013", "全国新版", "", 10.0, 60.0, false, false, A::RuleFile, S::BuiltinTableIfPumped},
    {"河北规程", "DB13(J)/T 240-2017", "河北规程", "", 10.0, 60.0, false, false, A::RuleFile, S::RuleFile},
}};

}  // namespace

// Every other lookup goes through here, so this range check is the only one the catalogue needs.
const StandardInfo* FindStandard(int index) {
  if (index < 0 || index >= kStandardCount) return nullptr;
  return &kStandards[static_cast<std::size_t>(index)];
}

std::string_view StandardName(int index) {
  const StandardInfo* s = FindStandard(index);
  // An index outside the catalogue gives an empty view rather than nullptr, so callers need no
  // null check.
  return s ? s->shortName : std::string_view();
}

// Follows the same empty-view rule as StandardName.
std::string_view StandardNumber(int index) {
  const StandardInfo* s = FindStandard(index);
  return s ? s->number : std::string_view();
}

// Builds the path from the entry's fields: the base name, then the surface digit for entries
// flagged surfaceDigit, then the extension. Any nonzero pumped value counts as pumped.
std::string RuleFileName(int index, int pumped, int surface) {
  const StandardInfo* s = FindStandard(index);
  if (!s) return {};
  // The non-pumped name is used only when pumped is 0 and the entry has one. For index 5 that
  // gives "Info/全国旧版.CALC", while pumped 1 gives "Info/全国新版.CALC".
  std::string_view base =
      (pumped == 0 && !s->ruleFileNotPumped.empty()) ? s->ruleFileNotPumped : s->ruleFile;
  std::string name = "Info/";
  name += base;
  // The surface number is written as decimal text, so surface 1 under index 0 gives
  // "Info/北京规程1.CALC".
  if (s->surfaceDigit) name += std::to_string(surface);
  name += ".CALC";
  return name;
}

}  // namespace korvane
