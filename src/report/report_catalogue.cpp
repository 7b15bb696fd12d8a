/*
 * Describes the 41 report formats in one constant table and derives from a row its file extension,
 * its template file name and the output path. FindReportFormat is the only way to a row; the other
 * functions take that row, so a caller looks up a format first and then asks for its extension or
 * template name.
 */
#include "report/report_catalogue.h"

#include <array>
#include <cctype>

namespace korvane {
namespace {

using enum ReportEngine;

// Row i holds index i, so FindReportFormat can index the array directly; rows 6 and 7 alone choose
// their template by area count, and rows 25, 27, 33 and 34 alone use the spreadsheet engine.
constexpr std::array<ReportFormat, kReportFormatCount> kFormats = {{
    {0, "格式一", Word, "常规格式一", false},
    {1, "格式二", Word, "常规格式二", false},
    {2, "格式三", Word, "常规格式三", false},
    {3, "地区格式03", Word, "地区格式03", false},
    {4, "地区格式04", Word, "地区格式04", false},
    {5, "客户格式05", Word, "客户格式05", false},
    {6, "地区格式06", Word, "地区格式06", true},
    {7, "地区格式07", Word, "地区格式07", true},
    {8, "地区格式08", Word, "地区格式08", false},
    {9, "地区格式09", Word, "地区格式09", false},
    {10, "地区格式10", Word, "地区格式10", false},
    {11, "地区格式11", Word, "地区格式11", false},
    {12, "地区格式12", Word, "地区格式12", false},
    {13, "地区格式13", Word, "地区格式13", false},
    {14, "地区格式14", Word, "地区格式14", false},
    {15, "地区格式15", Word, "地区格式15", false},
    {16, "地区格式16", Word, "地区格式16", false},
    {17, "地区格式17", Word, "地区格式17", false},
    {18, "地区格式18", Word, "地区格式18", false},
    {19, "地区格式19", Word, "地区格式19", false},
    {20, "地区格式20", Word, "地区格式20", false},
    {21, "地区格式21", Word, "地区格式21", false},
    {22, "地区格式22", Word, "地区格式22", false},
    {23, "地区格式23", Word, "地区格式23", false},
    {24, "客户格式24", Word, "客户格式24", false},
    {25, "客户格式25", Spreadsheet, "客户格式25", false},
    {26, "客户格式26", Word, "客户格式26", false},
    {27, "客户格式27", Spreadsheet, "客户格式27", false},
    {28, "客户格式28", Word, "客户格式28", false},
    {29, "客户格式29", Word, "客户格式29", false},
    {30, "客户格式30", Word, "客户格式30", false},
    {31, "客户格式31", Word, "客户格式31", false},
    {32, "客户格式32", Word, "客户格式32", false},
    {33, "客户格式33", Spreadsheet, "客户格式33", false},
    {34, "客户格式34", Spreadsheet, "客户格式34", false},
    {35, "客户格式35", Word, "客户格式35", false},
    {36, "客户格式36", Word, "客户格式36", false},
    {37, "客户格式37", Word, "客户格式37", false},
    {38, "客户格式38", Word, "客户格式38", false},
    {39, "客户格式39", Word, "客户格式39", false},
    {40, "客户格式40", Word, "客户格式40", false},
}};

}  // namespace

const ReportFormat* FindReportFormat(int index) {
  return index >= 0 && index < kReportFormatCount ? &kFormats[index] : nullptr;
}

std::string_view ReportExtension(const ReportFormat& format) {
  return format.engine == ReportEngine::Word ? "docx" : "xlsx";
}

std::string TemplateFileName(const ReportFormat& format, int commonAreaCount) {
  std::string name(format.templateBase);
  if (format.byAreaCount) {
    // Format 6 with a count of 10 gives "地区格式06-10.docx"; a mixed count (0) or any other count
    // gives an empty name, which callers must take as no template.
    if (commonAreaCount != 5 && commonAreaCount != 10) return {};
    name += '-';
    name += std::to_string(commonAreaCount);
  }
  return name + "." + std::string(ReportExtension(format));
}

std::string WithReportExtension(const std::string& path, std::string_view extension) {
  // ".docx" after a name: "mydocx" and a bare ".docx" get the extension added.
  const std::size_t tail = extension.size() + 1;
  const auto slash = path.find_last_of('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // With "docx", tail is 5 and the file name needs at least 6 characters: "out/a.DOCX" has
  // nameStart 4 and size 10, so it passes unchanged; "out/.docx" has size 9 and gets ".docx"
  // added. Only '/' separates the directory from the name.
  bool ends = path.size() >= nameStart + tail + 1 && path[path.size() - tail] == '.';
  for (std::size_t i = 0; ends && i < extension.size(); ++i) {
    char a = static_cast<char>(std::tolower(static_cast<unsigned char>(path[path.size() - extension.size() + i])));
    ends = a == std::tolower(static_cast<unsigned char>(extension[i]));
  }
  return ends ? path : path + "." + std::string(extension);
}

}  // namespace korvane
