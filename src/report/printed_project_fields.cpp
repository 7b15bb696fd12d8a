/*
 * Finds the project fields a report format prints without writing any file. A probe project gets a
 * distinct caret mark in every field, one probe member is added, and the input passes the same
 * CheckReport as the report command. The format is then filled in memory: word formats through
 * BuildWordReport, spreadsheet formats into their template sheet. Every text produced is searched
 * for each mark, and fields come back in ProjectFields order, each at most once.
 */
#include "report/printed_project_fields.h"

#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/member_list.h"
#include "report/make_report.h"
#include "report/report_catalogue.h"
#include "report/spreadsheet_formats.h"
#include "report/xlsx_sheet.h"
#include "report/zip_package.h"

namespace korvane {
namespace {

// "^A", "^B", ...: short enough for the narrowest field (湿度), and a caret appears in no
// text a format writes of its own.
std::string Mark(std::size_t field) { return std::string("^") + static_cast<char>('A' + field); }

// One member that every format accepts: a name by the building naming rule and a full
// set of readings in the area count asked for.
MemberRecord ProbeMember(int areas) {
  // The cast and test dates are fixed, and the report's today is later set to the test date, so
  // the probe has a definite age; every reading and every area's carbonation is filled for each
  // area asked for.
  MemberRecord m = MakeEmptyMember();
  NameNewMemberGbk(m, "1#1FZ001");
  SetFieldGbk(m.designGrade, "C30");
  SetFieldGbk(m.castDate, FormatDateGbk({2024, 1, 1}));
  SetFieldGbk(m.testDate, FormatDateGbk({2024, 3, 1}));
  m.standard = kDefaultStandard;
  m.areaCount = static_cast<uint8_t>(areas);
  for (int a = 0; a < areas; ++a) {
    for (int r = 0; r < kReadingsPerArea; ++r) m.readings[a][r] = 35;
    m.areaCarbonation[a] = 4;
  }
  return m;
}

// Recurses into nested lists and keeps only values, since only the printed text is searched for
// marks.
void CollectTexts(const FillData& data, std::vector<std::string>& texts) {
  for (const auto& [name, value] : data.fields) texts.push_back(value);
  for (const auto& [name, items] : data.lists) {
    for (const FillData& item : items) CollectTexts(item, texts);
  }
}

Result<std::vector<std::string>> FilledTexts(int format, const ReportInput& in, const std::string& appDir) {
  // f is used without a null check; PrintedProjectFields has already rejected unknown formats
  // before calling here.
  const ReportFormat* f = FindReportFormat(format);
  if (f->engine == ReportEngine::Word) {
    auto data = BuildWordReport(format, in);
    if (!data) return Error{data.error()};
    std::vector<std::string> texts;
    CollectTexts(*data, texts);
    return texts;
  }
  std::string path = ReportTemplatePath(appDir, format, in.commonAreaCount);
  auto package = ZipPackage::Read(path);
  if (!package) return Error{package.error()};
  auto sheet = XlsxSheet::Open(std::move(*package));
  if (!sheet) return Error{sheet.error()};
  // Fills the sheet without writing it, so the template on disk stays untouched and no output file
  // is made.
  if (Status s = FillSpreadsheetReport(format, *sheet, in); !s) return Error{s.error()};
  return sheet->Texts();
}

}  // namespace

Result<std::vector<const ProjectField*>> PrintedProjectFields(int format, int commonAreaCount,
                                                              const std::string& appDir) {
  if (!FindReportFormat(format)) return Error{"没有编号为 " + std::to_string(format) + " 的报告格式"};
  const auto fields = ProjectFields();
  ProjectInfo probe{};
  for (std::size_t i = 0; i < fields.size(); ++i) SetProjectFieldText(probe, fields[i], Mark(i));

  MemberList members;
  // Only a count of exactly 5 builds a 5-area member; any other count builds a 10-area one.
  members.Add(ProbeMember(commonAreaCount == 5 ? 5 : 10));
  ReportInput in;
  in.members = &members;
  in.project = &probe;
  // The single member is ticked, so formats that print only ticked members still include it.
  in.ticked = {1};
  in.today = {2024, 3, 1};
  // A format whose checks reject the probe returns that check's error instead of a field list.
  if (Status s = CheckReport(format, in); !s) return Error{s.error()};
  auto texts = FilledTexts(format, in, appDir);
  if (!texts) return Error{texts.error()};

  std::vector<const ProjectField*> printed;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string mark = Mark(i);
    for (const std::string& text : *texts) {
      if (text.find(mark) != std::string::npos) {
        printed.push_back(&fields[i]);
        break;
      }
    }
  }
  return printed;
}

}  // namespace korvane
