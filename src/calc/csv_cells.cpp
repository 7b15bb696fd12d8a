/*
 * Splits spreadsheet text into rows at newlines, then splits each row into cells with a scan that
 * tracks double quotes. Lines that are blank after trimming are dropped, but they are still
 * counted. ParseCsvNumber accepts a cell only when its whole text is one finite decimal.
 */
#include "calc/csv_cells.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace korvane {
namespace {

// Only spaces and tabs are stripped from the front. A trailing CR is also stripped from the back,
// which is how CRLF line ends leave the last cell clean.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::vector<std::string> SplitLine(std::string_view line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char ch = line[i];
    // A doubled quote inside a quoted run gives one literal quote. Any other quote toggles the
    // quoted state, so quote characters are never kept in the cell.
    if (ch == '"') {
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        cell += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (ch == ',' && !quoted) {
      cells.emplace_back(Trim(cell));
      cell.clear();
    } else {
      cell += ch;
    }
  }
  // The last cell is pushed after the loop, so an empty line gives one empty cell and "a," gives
  // two cells.
  cells.emplace_back(Trim(cell));
  return cells;
}

}  // namespace

std::vector<CsvRow> SplitCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRow> rows;
  int lineNo = 0;
  while (!text.empty()) {
    // The count includes skipped blank lines, so row numbers match the lines of the text.
    ++lineNo;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (Trim(line).empty()) continue;
    rows.push_back(CsvRow{lineNo, SplitLine(line)});
  }
  return rows;
}

std::optional<double> ParseCsvNumber(std::string_view cell) {
  cell = Trim(cell);
  // from_chars does not take a leading plus sign, so it is removed first; a lone "+" then becomes
  // empty and gives nothing.
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  if (cell.empty()) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // Trailing text such as "12a" fails because the whole cell must be consumed.
  if (ec != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
  // from_chars also parses "inf" and "nan", so non-finite values are refused here, along with
  // magnitudes beyond float.
  if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
  return value;
}

}  // namespace korvane
