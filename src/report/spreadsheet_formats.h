#pragma once
// The spreadsheet formats 客户格式25, 27, 33 and 34: one block of rows per member on the
// first worksheet, cells written by address.

#include <string>

#include "records/result.h"
#include "report/report_input.h"
#include "report/xlsx_sheet.h"

namespace korvane {

struct SheetLayout {
  int blockRows;      // rows from one member's block to the next
  int templateRows;   // rows of the template's block that a further member copies
  int maxAreas;       // area rows the block has room for
};

// Layout of format 25, 27, 33 or 34; nullptr for any other format.
const SheetLayout* FindSheetLayout(int format);

// Refuses members with more test areas than the block holds, naming the first.
Status CheckSheetAreas(int format, const ReportInput& in);

// Fills the sheet in memory: a copy of the template's block for each member, then the cells.
Status FillSpreadsheetReport(int format, XlsxSheet& sheet, const ReportInput& in);

// The same workbook written to path block by block as the members are filled, without holding
// the whole sheet; cells whose text is then exactly clearText are emptied.
Status WriteSpreadsheetReport(int format, XlsxSheet& sheet, const ReportInput& in, const std::string& path,
                              const std::string& clearText);

}  // namespace korvane
