#pragma once
// Making one report: the format's template from Report/ (or one the user picks when it is
// missing), the format's values written into it, the result saved as .docx or .xlsx through a
// temporary file renamed into place.

#include <string>

#include "document/ui_port.h"
#include "records/result.h"
#include "report/fill_data.h"
#include "report/report_input.h"
#include "sign/document_signer.h"

namespace korvane {

inline constexpr std::string_view kTemplateMissingMessage = "没有找到模版文档，请其查找！";
inline constexpr std::string_view kWordTemplateErrorMessage = "加载word文档模版出错!";
inline constexpr std::string_view kSheetTemplateErrorMessage = "加载Excle模版出错!";
inline constexpr std::string_view kReportDoneStatus = "\r\n=>生成报告成功。";

struct ReportJob {
  int format = 0;
  std::string appDir;      // ends with '/'; templates are in appDir + "Report/"
  std::string outputPath;  // with the format's extension
};

// The checks of the report command (format 5 names, formats 6 and 7 area counts, the room of
// the spreadsheet blocks); sets in.commonAreaCount. The error is the message to show.
Status CheckReport(int format, ReportInput& in);

// The values of a word-processor format (the dispatcher from format index to filler).
Result<FillData> BuildWordReport(int format, const ReportInput& in);

// Makes the report; the error is one line for the user. A missing template is asked for
// through ui; nothing is written unless the whole report succeeded.
// The template's {{qr}} gets the signed code of the report's members while signer has a key.
Status MakeReport(const ReportJob& job, const ReportInput& in, UiPort& ui, const DocumentSigner& signer = {});

// The template path of a format (empty when the area count does not choose one).
std::string ReportTemplatePath(const std::string& appDir, int format, int commonAreaCount);

}  // namespace korvane
