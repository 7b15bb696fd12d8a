#pragma once
// One finding of the checks that run before a project leaves the lab: which member (or the
// project), which rule, how grave, what is wrong and where to mend it.

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

enum class Severity { Error, Warning, Notice };

// Where the finding is mended: the field the window puts the focus in.
enum class FindingField {
  None,
  Name,
  CastDate,
  TestDate,
  DesignGrade,
  Standard,
  InstrumentModel,
  InstrumentNo,
  CertificateNo,
  Readings,
  Project,
};

struct Finding {
  std::optional<int> member;  // index in the member list; none for the project or the batch
  std::string_view rule;      // one of the rule ids below
  Severity severity = Severity::Warning;
  std::string message;        // UTF-8
  FindingField field = FindingField::None;
};

namespace rule {
inline constexpr std::string_view kReadings = "readings";
inline constexpr std::string_view kRuleFile = "rule-file";
inline constexpr std::string_view kTestDate = "test-date";
inline constexpr std::string_view kAge = "age";
inline constexpr std::string_view kAreas = "areas";
inline constexpr std::string_view kCarbonationCoverage = "carbonation-coverage";
inline constexpr std::string_view kOutOfRange = "out-of-range";
inline constexpr std::string_view kBelowGrade = "below-grade";
inline constexpr std::string_view kDuplicateName = "duplicate-name";
inline constexpr std::string_view kInstrument = "instrument";
inline constexpr std::string_view kProjectFields = "project-fields";
inline constexpr std::string_view kBatch = "batch";
inline constexpr std::string_view kReportFormat = "report-format";
}  // namespace rule

// The rule's name as the window lists it ("低于设计等级" for below-grade); the id itself for
// an id it does not know.
std::string_view RuleName(std::string_view ruleId);

// "错误", "警告", "提示".
std::string_view SeverityText(Severity severity);
// "error", "warning", "notice".
std::string_view SeverityId(Severity severity);

}  // namespace korvane
