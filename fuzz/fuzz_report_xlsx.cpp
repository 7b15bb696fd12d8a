// The spreadsheet template reader and filler: the input is read as an .xlsx template and
// filled by one of the spreadsheet formats (chosen by the input's length), which writes cells
// by address and copies blocks of rows for the demonstration members.
#include <cstdlib>
#include <string_view>

#include "report/report_catalogue.h"
#include "report/spreadsheet_formats.h"
#include "report/xlsx_sheet.h"
#include "report/zip_package.h"
#include "report_fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<int> formats = [] {
    std::vector<int> found;
    for (int f = 0; f < kReportFormatCount; ++f) {
      if (FindSheetLayout(f)) found.push_back(f);
    }
    if (found.empty()) std::abort();
    return found;
  }();
  const fuzz::ReportProject& project = fuzz::DemoReportProject();
  auto package = ZipPackage::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.xlsx");
  if (!package) return 0;
  auto sheet = XlsxSheet::Open(std::move(*package));
  if (!sheet) return 0;
  ReportInput in = project.Input();
  const int format = formats[size % formats.size()];
  if (!CheckSheetAreas(format, in)) return 0;
  (void)FillSpreadsheetReport(format, *sheet, in);
  // Whatever was filled reads back through the same addresses.
  (void)sheet->Value("A1");
  (void)sheet->Value("XFD1048576");
  return 0;
}
