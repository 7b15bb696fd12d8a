/*
 * Maps severities and rule ids to the texts the window and the output show; each lookup is a
 * switch or a scan of a fixed table, with no state.
 */
#include "check/finding.h"

#include <array>
#include <utility>

namespace korvane {

std::string_view SeverityText(Severity severity) {
  switch (severity) {
    case Severity::Error: return "错误";
    case Severity::Warning: return "警告";
    case Severity::Notice: return "提示";
  }
  // Reached only for a value outside the enum, which gives an empty text.
  return {};
}

std::string_view SeverityId(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Notice: return "notice";
  }
  // Same as SeverityText: an empty text for a value outside the enum.
  return {};
}

std::string_view RuleName(std::string_view ruleId) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kNames = {{
      {rule::kReadings, "回弹值"},
      {rule::kRuleFile, "规程文件"},
      {rule::kTestDate, "检测日期"},
      {rule::kAge, "龄期"},
      {rule::kAreas, "测区数"},
      {rule::kCarbonationCoverage, "碳化深度测点"},
      {rule::kOutOfRange, "超出换算范围"},
      {rule::kBelowGrade, "低于设计等级"},
      {rule::kDuplicateName, "构件重名"},
      {rule::kInstrument, "仪器信息"},
      {rule::kProjectFields, "工程信息"},
      {rule::kBatch, "检测批"},
      {rule::kReportFormat, "报告格式"},
  }};
  // A linear scan of thirteen pairs; an id missing from the table comes back as it is, so the
  // window still shows something for it.
  for (const auto& [id, name] : kNames) {
    if (id == ruleId) return name;
  }
  return ruleId;
}

}  // namespace korvane
