/*
 * Turns one report job into a file. MakeReport looks up the format in the catalogue, resolves its
 * template path (asking the user through ui when that path is not a regular file), reads the
 * template as a zip package, then branches on the format's engine. Word formats get their values
 * from BuildWordReport, an optional QR picture under kQrField, and are written by WriteFilledDocx.
 * Spreadsheet formats open the package as an XlsxSheet, place the QR picture at the first cell
 * holding the QR marker, and hand the sheet to WriteSpreadsheetReport. CheckReport is the separate
 * pre-check the command runs before MakeReport.
 */
#include "report/make_report.h"

#include <sys/stat.h>

#include "report/building_summary.h"
#include "report/docx_fill.h"
#include "report/generic_formats.h"
#include "report/report_catalogue.h"
#include "report/report_checks.h"
#include "report/spreadsheet_formats.h"
#include "report/standard_formats.h"
#include "report/xlsx_sheet.h"
#include "report/zip_package.h"
#include "sign/qr_code.h"

namespace korvane {
namespace {

// An empty path is rejected before stat is called, which covers the empty result of
// ReportTemplatePath. A directory, or a path stat cannot reach, also gives false.
bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Splits only on '/': "appDir/Report/t.docx" gives "t.docx", and a path with no slash is returned
// whole.
std::string FileName(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The PNG of the signed code of the report's members ("" without a key).
std::string ReportQrPng(const ReportJob& job, const DocumentSigner& signer, const ReportInput& in, UiPort& ui) {
  // Without a key the user sees a status line and the empty string tells both callers to add no
  // picture.
  if (!signer.active()) {
    ui.ShowStatus(UnsignedStatus(signer));
    return {};
  }
  // The building summaries cover the ticked members only.
  std::vector<int> indexes = job.format == 5 || job.format == 8 ? in.Ticked() : in.Reported();
  std::vector<const MemberRecord*> covered;
  for (int i : indexes) covered.push_back(&in.Member(i));
  auto text = signer.Sign(*in.project, covered);
  // A signing failure is moved into the QR result, so one status message covers a failed signature
  // and a failed encoding.
  auto qr = text ? EncodeQr(*text) : Result<QrMatrix>(Error{text.error()});
  if (!qr) {
    ui.ShowStatus("未加签名二维码：" + qr.error());
    return {};
  }
  return QrPng(*qr, 8);
}

}  // namespace

// An unknown format or an area count with no template name gives "", which IsFile rejects, so
// MakeReport then asks the user for a template.
std::string ReportTemplatePath(const std::string& appDir, int format, int commonAreaCount) {
  const ReportFormat* f = FindReportFormat(format);
  if (!f) return {};
  std::string name = TemplateFileName(*f, commonAreaCount);
  return name.empty() ? std::string() : appDir + "Report/" + name;
}

Status CheckReport(int format, ReportInput& in) {
  if (!FindReportFormat(format)) return Error{"没有编号为 " + std::to_string(format) + " 的报告格式"};
  // Works on a copy so in.ticked keeps its size; missing entries are padded with 0 (unticked) up
  // to the member count, and extra entries are cut off.
  std::vector<char> ticked(in.ticked);
  ticked.resize(static_cast<std::size_t>(in.members->GetSize()), 0);
  std::vector<int> reported = in.Reported();
  if (Status s = CheckReportMembers(format, *in.members, ticked, reported, in.commonAreaCount); !s) return s;
  return CheckSheetAreas(format, in);
}

Result<FillData> BuildWordReport(int format, const ReportInput& in) {
  // Formats 0, 1, 2, 5 and 8 have their own fillers; any other index goes through the generic
  // table, and an index absent there too is an error.
  switch (format) {
    case 0: return BuildWeakestAreaReport(in);
    case 1: return BuildMemberSummaryReport(in);
    case 2: return BuildTestRecordReport(in);
    case 5: return BuildBuildingSummary(in, true);
    case 8: return BuildBuildingSummary(in, false);
    default: break;
  }
  const GenericFormat* g = FindGenericFormat(format, in.commonAreaCount);
  if (!g) return Error{"格式 " + std::to_string(format) + " 没有字处理报告"};
  return BuildGenericReport(*g, in);
}

Status MakeReport(const ReportJob& job, const ReportInput& in, UiPort& ui, const DocumentSigner& signer) {
  const ReportFormat* format = FindReportFormat(job.format);
  if (!format) return Error{"没有编号为 " + std::to_string(job.format) + " 的报告格式"};
  bool word = format->engine == ReportEngine::Word;
  std::string path = ReportTemplatePath(job.appDir, job.format, in.commonAreaCount);
  // A missing template shows a message, then an open dialog filtered to the format's extension;
  // cancelling ends with the engine's template error.
  if (!IsFile(path)) {
    ui.ShowMessage(kTemplateMissingMessage);
    FileDialogOptions options;
    options.defaultExtension = std::string(ReportExtension(*format));
    options.filterName = "模版文档";
    options.pattern = "*." + options.defaultExtension;
    auto chosen = ui.ChooseOpenFile(options);
    if (!chosen) return Error{std::string(word ? kWordTemplateErrorMessage : kSheetTemplateErrorMessage)};
    path = *chosen;
  }
  // The template is read before any values are built, so an unreadable or non-zip file fails
  // before filling starts.
  auto package = ZipPackage::Read(path);
  if (!package) return Error{package.error()};
  std::string templateName = FileName(path);

  if (word) {
    auto data = BuildWordReport(job.format, in);
    if (!data) return Error{data.error()};
    // The picture is added only when signing produced a PNG; otherwise the report is written
    // without it.
    if (std::string png = ReportQrPng(job, signer, in, ui); !png.empty()) data->pictures[std::string(kQrField)] = std::move(png);
    if (Status s = WriteFilledDocx(*package, *data, job.outputPath, templateName); !s) return s;
    ui.ShowStatus(kReportDoneStatus);
    return Status::Ok();
  }
  auto sheet = XlsxSheet::Open(std::move(*package));
  if (!sheet) return Error{"模版 " + templateName + "：" + sheet.error()};
  // One code for the whole report, where the template's first block holds the field; the
  // field's cells in every block are emptied as they are written.
  const std::string qrText = "{{" + std::string(kQrField) + "}}";
  // A signature is made only when the template holds the marker, so templates without it never
  // show the unsigned status.
  std::vector<std::string> qrCells = sheet->FindCells(qrText);
  if (!qrCells.empty()) {
    if (std::string png = ReportQrPng(job, signer, in, ui); !png.empty()) {
      // The size in millimetres is widened to long long before multiplying by 36000 EMU per
      // millimetre; for example, 20 mm would become 720000 EMU.
      if (Status s = sheet->AddPicture(qrCells.front(), png, static_cast<long long>(kReportQrMm) * 36000); !s) {
        return Error{"模版 " + templateName + "：" + s.error()};
      }
    }
  }
  return WriteSpreadsheetReport(job.format, *sheet, in, job.outputPath, qrText);
}

}  // namespace korvane
