#pragma once
// Splitting comma-separated text into cells, for the tables a laboratory writes in a
// spreadsheet. Blank lines are skipped; each row remembers its line number.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

struct CsvRow {
  int line = 0;  // 1-based line number in the text
  std::vector<std::string> cells;
};

// Cells are trimmed of blanks; a cell written in double quotes loses the quotes (a quoted
// comma stays in the cell). A UTF-8 byte-order mark and CR line ends are accepted.
std::vector<CsvRow> SplitCsv(std::string_view text);

// A decimal number written alone in a cell (finite, within single precision), or nothing.
std::optional<double> ParseCsvNumber(std::string_view cell);

}  // namespace korvane
