#pragma once
// The 41 report formats: display name, engine and template file under the application's
// Report/ folder. Templates are Office Open XML files (.docx, .xlsx).

#include <string>
#include <string_view>

namespace korvane {

inline constexpr int kReportFormatCount = 41;

enum class ReportEngine { Word, Spreadsheet };

struct ReportFormat {
  int index;
  std::string_view displayName;
  ReportEngine engine;
  std::string_view templateBase;  // without extension; formats 6 and 7 add "-5" or "-10"
  bool byAreaCount;               // the template is chosen by the common area count
};

// Row 0..40; nullptr outside.
const ReportFormat* FindReportFormat(int index);

// "docx" or "xlsx".
std::string_view ReportExtension(const ReportFormat& format);

// Template file name under Report/, e.g. "常规格式一.docx", "地区格式06-10.docx"; empty when a
// format chosen by area count gets a count other than 5 or 10.
std::string TemplateFileName(const ReportFormat& format, int commonAreaCount);

// The output path with the format's extension appended unless its file name already ends in
// a dot and the extension (in any letter case) after at least one character.
std::string WithReportExtension(const std::string& path, std::string_view extension);

}  // namespace korvane
