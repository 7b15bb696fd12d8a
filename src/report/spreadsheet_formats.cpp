/*
 * Fills the four spreadsheet formats: every reported member gets a block of rows, and its cells
 * are written by address relative to the block's first row. Formats 25 and 27 each have their own
 * fill function. Formats 33 and 34 share FillWide and differ only in a table of column letters.
 * FillSpreadsheetReport works on the whole sheet in memory: it copies the template block, adds
 * page breaks and print-area rows, then fills. WriteSpreadsheetReport hands the same FillBlock to
 * XlsxSheet::WriteBlocks, which streams block by block. Both refuse members with too many areas
 * before writing anything.
 */
#include "report/spreadsheet_formats.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "calc/standards_catalogue.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "report/project_fields.h"
#include "report/report_checks.h"
#include "report/report_texts.h"

namespace korvane {
namespace {

// Only one column letter is used, so addresses reach columns A to Z only. For example, At('C', 32)
// is "C32".
std::string At(char column, int row) {
  std::string address(1, column);
  address += std::to_string(row);
  return address;
}
// Col('B', 3) is 'E'. Runs of reading columns are addressed this way.
char Col(char first, int offset) { return static_cast<char>(first + offset); }

// Empty text when the member's standard is not in the catalogue.
std::string ShortStandard(const MemberRecord& m) {
  const StandardInfo* s = FindStandard(m.standard);
  return s ? std::string(s->shortName) : std::string();
}

std::string Calib(int v) { return Format("%d", CalibrationValue(v)); }

// The places after the point of a plain decimal number ("35", "-0.25"); -1 for any other
// text ("<10.0", "---", "=35.2").
int PlainDecimals(const std::string& text) {
  // A leading minus counts only when more text follows, so "-" alone has no digits and gives -1.
  std::size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  std::size_t digits = 0, point = std::string::npos;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') ++digits;
    else if (text[i] == '.' && point == std::string::npos) point = i;
    else return -1;
  }
  // A point at the end gives -1, as does a second point. So "3." and "1.2.3" stay text, while ".5"
  // counts as a number with 1 decimal.
  if (digits == 0 || point + 1 == text.size()) return -1;
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// A value the report shows as a number is stored as that number, with the number format
// that shows it as the text did; any other text stays text.
void Shown(SheetCells& s, const std::string& address, const std::string& text) {
  // For example, "-0.25" is stored as the number -0.25 with two places, "35" as 35 with none, and
  // "<10.0" or "---" as text.
  const int decimals = PlainDecimals(text);
  if (decimals < 0) s.SetText(address, text);
  else s.SetNumber(address, std::strtod(text.c_str(), nullptr), decimals);
}

// b is the block's first row less one: 0 for the first member, blockRows times k for the k-th. The
// area rows start at b + 10, one row per area.
void Fill25(SheetCells& s, const ReportInput& in, const MemberRecord& m, int b) {
  StrengthRange range = in.RangeOf(m);
  s.SetText(At('C', b + 3), ProjectText(*in.project, "commissionDate"));
  s.SetText(At('K', b + 3), FieldUtf8(m.testDate));
  s.SetText(At('U', b + 3), ProjectText(*in.project, "testNo"));
  s.SetText(At('C', b + 4), FieldUtf8(m.name));
  s.SetText(At('K', b + 4), FieldUtf8(m.designGrade));
  Shown(s, At('O', b + 4), Format("%d", m.areaCount));
  s.SetText(At('C', b + 5), std::string(PumpedWord(m)));
  s.SetText(At('I', b + 5), std::string(SurfaceWord(m.surface)));
  s.SetText(At('O', b + 5), ProjectText(*in.project, "temperature") + "℃");
  s.SetText(At('U', b + 5), ShortStandard(m));
  s.SetText(At('C', b + 6), std::string(AngleWord(m.angle)));
  s.SetText(At('C', b + 7), FieldUtf8(m.instrumentModel));
  Shown(s, At('O', b + 7), Calib(m.calibBefore));
  Shown(s, At('U', b + 7), Calib(m.calibAfter));
  s.SetText(At('C', b + 8), std::string(TextureWord(m.texture)));
  for (int i = 0; i < AreaCount(m); ++i) {
    int r = b + 10 + i;
    for (int k = 0; k < kReadingsPerArea; ++k) {
      // A reading of zero or less leaves its template cell as it is.
      if (m.readings[i][k] > 0) Shown(s, At(Col('B', k), r), Format("%d", m.readings[i][k]));
    }
    Shown(s, At('R', r), Format("%0.1f", m.angleCorrection[i]));
    Shown(s, At('S', r), Format("%0.1f", m.surfaceCorrection[i]));
    Shown(s, At('T', r), Format("%0.1f", m.meanRebound[i]));
    // An area counts as measured only when its first reading is positive. An unmeasured area gets
    // no carbonation and no converted strength.
    bool measured = m.readings[i][0] > 0;
    for (int k = 0; k < 3; ++k) {
      if (measured && m.carbonationReadings[i][k] > 0) {
        // Readings are kept in quarter units: 3 is written as 0.75.
        Shown(s, At(Col('U', k), r), Format("%0.2f", m.carbonationReadings[i][k] * 0.25));
      }
    }
    if (measured && m.areaCarbonation[i] > 0) Shown(s, At('X', r), Format("%0.2f", m.areaCarbonation[i] * 0.25));
    if (measured) Shown(s, At('Z', r), StrengthText(m.convertedStrength[i], range));
  }
  // The mean carbonation is written only when it is positive, so a zero or an unmeasured mean
  // leaves the template cell unchanged.
  if (m.meanCarbonation > 0) Shown(s, At('Y', b + 10), Format("%0.2f", m.meanCarbonation));
  // StrengthOrUnreported may replace the text with "---", which Shown then keeps as text instead
  // of a number.
  Shown(s, At('G', b + 20), StrengthOrUnreported(m, DefinedText(m.meanStrength, "%0.1f")));
  Shown(s, At('T', b + 20), StrengthOrUnreported(m, DefinedText(m.stdDev, "%0.2f")));
  Shown(s, At('G', b + 21), StrengthOrUnreported(m, StrengthText(m.minStrength, range)));
  Shown(s, At('T', b + 21), StrengthOrUnreported(m, StrengthText(m.estimatedStrength, range)));
}

// Same data as Fill25 on the format 27 grid: area rows start at b + 9 and readings start in column
// C.
void Fill27(SheetCells& s, const ReportInput& in, const MemberRecord& m, int b) {
  StrengthRange range = in.RangeOf(m);
  s.SetText(At('E', b + 4), ProjectText(*in.project, "projectName"));
  s.SetText(At('X', b + 3), ProjectText(*in.project, "testNo"));
  s.SetText(At('E', b + 5), FieldUtf8(m.name));
  s.SetText(At('P', b + 6), std::string(PumpedWord(m)));
  s.SetText(At('D', b + 19), std::string(SurfaceWord(m.surface)) + "," + std::string(TextureWord(m.texture)));
  s.SetText(At('P', b + 5), ShortStandard(m));
  s.SetText(At('D', b + 21), std::string(AngleWord(m.angle)));
  s.SetText(At('P', b + 19), FieldUtf8(m.instrumentModel));
  Shown(s, At('R', b + 20), Calib(m.calibBefore));
  Shown(s, At('R', b + 21), Calib(m.calibAfter));
  for (int i = 0; i < AreaCount(m); ++i) {
    int r = b + 9 + i;
    for (int k = 0; k < kReadingsPerArea; ++k) {
      if (m.readings[i][k] > 0) Shown(s, At(Col('C', k), r), Format("%d", m.readings[i][k]));
    }
    // The means, corrections and converted strength are written only for an area whose first
    // reading is positive.
    if (m.readings[i][0] > 0) {
      Shown(s, At('S', r), Format("%.1f", m.meanRebound[i]));
      Shown(s, At('T', r), Format("%.1f", m.angleCorrection[i]));
      Shown(s, At('U', r), Format("%.1f", m.surfaceCorrection[i]));
      // The corrected mean: the column after the two corrections.
      Shown(s, At('V', r), Format("%.1f", m.meanRebound[i] + m.angleCorrection[i] + m.surfaceCorrection[i]));
      Shown(s, At('X', r), StrengthText(m.convertedStrength[i], range));
    }
    // The depth in millimetres, as every other carbonation cell of the reports.
    Shown(s, At('W', r), DepthText(m.areaCarbonation[i]));
  }
  if (m.meanCarbonation > 0) Shown(s, At('X', b + 6), Format("%.1f", m.meanCarbonation));
  Shown(s, At('V', b + 19), StrengthOrUnreported(m, DefinedText(m.meanStrength, "%.1f")));
  Shown(s, At('V', b + 21), StrengthOrUnreported(m, DefinedText(m.stdDev, "%.2f")));
  Shown(s, At('X', b + 19), StrengthOrUnreported(m, StrengthText(m.minStrength, range)));
  Shown(s, At('X', b + 21), StrengthOrUnreported(m, StrengthText(m.estimatedStrength, range)));
}

// The columns and rows that differ between formats 33 and 34. Cells common to both, such as those
// in column C, are addressed directly in FillWide.
struct WideLayout {
  char grade;            // designGrade and testDate column
  char firstReading;     // readings of area i in 16 columns from here
  char mean;             // meanRebound of area i
  char carbonation;      // carbonation of area i
  char model;            // instrumentModel, instrumentNo
  char temperature;
  const char* areaColumns;  // one column per area in the calculation rows
  int firstCalcRow;      // angleCorrection row; the next eight rows follow
  char estimateColumn;
  int estimateRow;
};

// The areaColumns strings hold 5 and 10 letters, matching the room FindSheetLayout gives formats
// 33 and 34.
const WideLayout kWide33 = {'Z', 'E', 'V', 'W', 'L', 'T', "JMORV", 25, 'J', 34};
const WideLayout kWide34 = {'W', 'D', 'T', 'U', 'K', 'S', "FHJLMOQRTU", 31, 'F', 40};

void FillWide(const WideLayout& w, SheetCells& s, const ReportInput& in, const MemberRecord& m, int b) {
  StrengthRange range = in.RangeOf(m);
  s.SetText(At('C', b + 5), ProjectText(*in.project, "testNo"));
  s.SetText(At('C', b + 7), FieldUtf8(m.name));
  s.SetText(At(w.grade, b + 5), FieldUtf8(m.designGrade));
  s.SetText(At(w.grade, b + 7), FieldUtf8(m.testDate));
  int areas = AreaCount(m);
  for (int i = 0; i < areas; ++i) {
    int r = b + 11 + i;
    // Unlike formats 25 and 27, every reading is written here, zeros included.
    for (int k = 0; k < kReadingsPerArea; ++k) Shown(s, At(Col(w.firstReading, k), r), Format("%d", m.readings[i][k]));
    s.SetNumber(At(w.mean, r), m.meanRebound[i]);
    if (m.areaCarbonation[i] < 0) s.SetText(At(w.carbonation, r), "--");
    else s.SetNumber(At(w.carbonation, r), m.areaCarbonation[i] * 0.25);
  }
  // A nonzero moisture adds ",湿", and zero adds ",干".
  s.SetText(At('C', b + 21), std::string(SurfaceWord(m.surface)) + (m.moisture ? ",湿" : ",干") + "," +
                                 std::string(TextureWord(m.texture)));
  s.SetText(At(w.model, b + 21), FieldUtf8(m.instrumentModel));
  s.SetText(At(w.temperature, b + 21), ProjectText(*in.project, "temperature"));
  s.SetText(At('C', b + 22), std::string(AngleWord(m.angle)));
  s.SetText(At(w.model, b + 22), FieldUtf8(m.instrumentNo));
  // Each area's calculation column takes nine rows from here. They hold the angle correction, the
  // mean plus the angle correction, the surface correction, the fully corrected mean, the depth,
  // the converted strength, the pumped correction, the clamped converted strength plus that
  // correction, and the member's correction value.
  int row = b + w.firstCalcRow;
  // The loop stops at the end of the column string, so areas past its letters get no calculation
  // column.
  for (int i = 0; i < areas && w.areaColumns[i]; ++i) {
    char c = w.areaColumns[i];
    double mean = m.meanRebound[i], angle = m.angleCorrection[i], surface = m.surfaceCorrection[i];
    Shown(s, At(c, row), Format("%.1f", angle));
    Shown(s, At(c, row + 1), Format("%.1f", mean + angle));
    Shown(s, At(c, row + 2), Format("%.1f", surface));
    Shown(s, At(c, row + 3), Format("%.1f", mean + angle + surface));
    Shown(s, At(c, row + 4), DepthText(m.areaCarbonation[i]));
    Shown(s, At(c, row + 5), StrengthText(m.convertedStrength[i], range));
    s.SetNumber(At(c, row + 6), m.pumpedCorrection[i]);
    Shown(s, At(c, row + 7), InRange(m.convertedStrength[i] + m.pumpedCorrection[i], range.low, range.high));
    Shown(s, At(c, row + 8), Format("%.1f", m.correctionValue));
  }
  // The "=" prefix makes an in-range estimate text such as "=35.2", which Shown stores as text.
  Shown(s, At(w.estimateColumn, b + w.estimateRow), StrengthOrUnreported(m, InRange(m.estimatedStrength, range.low, range.high, "=%.1f")));
}

}  // namespace

// Formats 25 and 27 repeat every 29 rows and copy the template's first 25 or 27 rows. Formats 33
// and 34 copy their whole 57-row block. Area room is 10 rows, except 5 for format 33.
const SheetLayout* FindSheetLayout(int format) {
  static const SheetLayout k25{29, 25, 10}, k27{29, 27, 10}, k33{57, 57, 5}, k34{57, 57, 10};
  switch (format) {
    case 25: return &k25;
    case 27: return &k27;
    case 33: return &k33;
    case 34: return &k34;
    default: return nullptr;
  }
}

Status CheckSheetAreas(int format, const ReportInput& in) {
  // The tick list is padded with zeros to the member count, so a shorter list still has an entry
  // for every member.
  std::vector<char> ticked(in.ticked);
  ticked.resize(static_cast<std::size_t>(in.members->GetSize()), 0);
  FormatFit fit = CheckFormatFit(format, *in.members, ticked, in.Reported());
  // Only too many areas stops the report here; any other obstacle CheckFormatFit reports is let
  // through.
  if (fit.obstacle == FormatObstacle::TooManyAreas) return Error{FormatFitMessage(format, fit)};
  return Status::Ok();
}

namespace {

// The k-th reported member's block, with progress and the chance to cancel.
Status FillBlock(int format, const SheetLayout& layout, SheetCells& cells, const ReportInput& in,
                 const std::vector<int>& reported, int k) {
  // Cancellation is checked before each block, so the blocks already filled stay as they are.
  if (in.Cancelled()) return ReportCancelled();
  in.Status(Format("当前第%d个", k + 1));
  // The fraction before filling: the third of four members shows 2 / 4 = 0.5.
  in.Fraction(static_cast<double>(k) / static_cast<double>(reported.size()));
  const MemberRecord& m = in.Member(reported[static_cast<std::size_t>(k)]);
  // For example, the second member of format 25 gets b = 29, so its first project cell is C32.
  int b = layout.blockRows * k;
  switch (format) {
    case 25: Fill25(cells, in, m, b); break;
    case 27: Fill27(cells, in, m, b); break;
    case 33: FillWide(kWide33, cells, in, m, b); break;
    case 34: FillWide(kWide34, cells, in, m, b); break;
  }
  return Status::Ok();
}

}  // namespace

Status FillSpreadsheetReport(int format, XlsxSheet& sheet, const ReportInput& in) {
  const SheetLayout* layout = FindSheetLayout(format);
  if (!layout) return Error{Format("格式%d不是电子表格格式", format)};
  if (Status s = CheckSheetAreas(format, in); !s) return s;
  std::vector<int> reported = in.Reported();
  // Every further member gets a copy of the template's block first.
  for (std::size_t k = 1; k < reported.size(); ++k) {
    // Rows 1 to templateRows are copied to start at k times blockRows plus 1. For format 25, the
    // second member's copy covers rows 30 to 54.
    sheet.CopyRows(1, layout->templateRows, static_cast<int>(k) * layout->blockRows + 1);
  }
  // Each member's block begins a printed page, and the print area covers every block.
  for (std::size_t k = 1; k < reported.size(); ++k) sheet.AddRowBreak(static_cast<int>(k) * layout->blockRows);
  // The print area grows by one block for each member after the first.
  if (reported.size() > 1) sheet.ExtendPrintArea(static_cast<int>(reported.size() - 1) * layout->blockRows);
  in.Status(Format("\r\n=>正在生成报告：共%d个构件，", in.ProgressCount()));
  for (int k = 0; k < static_cast<int>(reported.size()); ++k) {
    if (Status s = FillBlock(format, *layout, sheet, in, reported, k); !s) return s;
  }
  in.Fraction(1.0);
  return Status::Ok();
}

// Same checks and fill as FillSpreadsheetReport. The rows are not copied beforehand, because
// WriteBlocks builds each block from the template as it streams.
Status WriteSpreadsheetReport(int format, XlsxSheet& sheet, const ReportInput& in, const std::string& path,
                              const std::string& clearText) {
  const SheetLayout* layout = FindSheetLayout(format);
  if (!layout) return Error{Format("格式%d不是电子表格格式", format)};
  if (Status s = CheckSheetAreas(format, in); !s) return s;
  std::vector<int> reported = in.Reported();
  in.Status(Format("\r\n=>正在生成报告：共%d个构件，", in.ProgressCount()));
  const int count = static_cast<int>(reported.size());
  // Each member's block begins a printed page, and the print area covers every block; the
  // template alone when there is no member.
  Status written = sheet.WriteBlocks(
      path, layout->blockRows, layout->templateRows, std::max(count, 1),
      [&](int k, SheetCells& cells) -> Status {
        // With no members, count is 0, but one block is still written so the template appears;
        // that block is left unfilled.
        return k < count ? FillBlock(format, *layout, cells, in, reported, k) : Status::Ok();
      },
      clearText);
  // Progress reaches 1.0 only when the whole file was written.
  if (written) in.Fraction(1.0);
  return written;
}

}  // namespace korvane
