/*
 * Turns CSV text into one of the four rule tables. ReadRuleTableCsv splits the text, parses the
 * cells into rows of doubles and reports faults with their CSV line. CheckRuleTable tests the row
 * and column counts against the kind's TableShape, runs the shared CheckTableNumbers, then adds
 * the CSV-only rule that depth and key steps be whole tenths. StoreRuleTable checks the rows
 * itself and only then overwrites the one target table, so a refused table leaves RuleTables
 * untouched.
 */
#include "calc/rule_table_csv.h"

#include <cmath>
#include <cstdio>

#include "calc/csv_cells.h"

namespace korvane {
namespace {

// Column counts include the key column, and rowCapacity includes the header row.
struct TableShape {
  int minColumns;
  int maxColumns;
  int rowCapacity;
  bool depthHeader;    // row 0 holds the carbonation depth of each column
  double depthStep;    // required step of those depths; 0 = any equal step
  const char* columnsText;
};

// Angle and surface tables need an exact width: the key plus 9 angles, or the key plus 3 surfaces.
// Pumped depths must step by exactly 0.5.
TableShape ShapeOf(RuleTableKind kind) {
  switch (kind) {
    case RuleTableKind::Conversion:
      return {2, ConversionTable::kColumnCapacity, ConversionTable::kRowCapacity, true, 0.0,
              "the key and 1 to 17 carbonation columns"};
    case RuleTableKind::Angle:
      return {10, 10, AngleTable::kRowCapacity, false, 0.0,
              "the key and one column per angle, 9 in all"};
    case RuleTableKind::Surface:
      return {4, 4, SurfaceTable::kRowCapacity, false, 0.0,
              "the key and one column per surface (side, top, bottom)"};
    case RuleTableKind::Pumped:
      return {2, PumpedTable::kColumnCapacity, PumpedTable::kRowCapacity, true, 0.5,
              "the key and 1 to 9 carbonation columns"};
  }
  // Capacity 0 makes any table that reaches the capacity check fail it.
  return {0, 0, 0, false, 0.0, ""};
}

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Example: a step of 0.3 gives 3.0000000000000004, which is within 1e-6 of 3 and passes. A step of
// 0.25 gives 2.5 and fails.
bool WholeTenths(double step) {
  return std::fabs(step * 10.0 - std::round(step * 10.0)) < 1e-6;
}

bool SameStep(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Values at positions 1.. of a sequence must increase in one equal step of whole tenths
// (the lookups find rows and columns from that step). Returns the index at fault.
std::optional<std::pair<int, std::string>> CheckSteps(const std::vector<double>& values,
                                                      double requiredStep, const char* noun) {
  // The step is fixed by the first pair. At index 1 it is tested against requiredStep and whole
  // tenths; later differences must match it within 1e-6. For example, pumped depths 0, 1, 2 fail
  // at index 1 because the required step is 0.5. Returned indices are positions in values, and
  // callers shift them to table rows or columns.
  if (values.size() < 2) return std::nullopt;
  const double step = values[1] - values[0];
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double d = values[i] - values[i - 1];
    // The comparison is negated so that a NaN difference also counts as not increasing.
    if (!(d > 0.0)) {
      return std::make_pair(static_cast<int>(i),
                            std::string(noun) + " " + Num(values[i]) + " 未递增");
    }
    if (i == 1) {
      if (requiredStep > 0.0 && !SameStep(step, requiredStep)) {
        return std::make_pair(1, std::string(noun) + "的间距须为 " + Num(requiredStep) +
                                     "，而不是 " + Num(step));
      }
      if (!WholeTenths(step)) {
        return std::make_pair(1, "间距 " + Num(step) + " 不是 0.1 的整数倍");
      }
    } else if (!SameStep(d, step)) {
      return std::make_pair(static_cast<int>(i), std::string(noun) + " " + Num(values[i]) +
                                                     " 不符合等间距 " + Num(step));
    }
  }
  return std::nullopt;
}

template <class Table>
void Store(const std::vector<std::vector<double>>& rows, Table& table) {
  // The table is reset first so that no cell of an earlier, larger table survives. Rows must be
  // non-empty, which CheckRuleTable ensures before any Store.
  table = Table{};
  table.columns = static_cast<int>(rows[0].size());
  table.lastRow = static_cast<int>(rows.size()) - 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      table.cell(static_cast<int>(r), static_cast<int>(c)) = static_cast<float>(rows[r][c]);
    }
  }
}

}  // namespace

std::optional<TableFault> CheckRuleTable(const std::vector<std::vector<double>>& rows,
                                         RuleTableKind kind) {
  const TableShape shape = ShapeOf(kind);
  // A fault row equal to rows.size() points at the first missing row.
  if (rows.size() < 3) {
    return TableFault{static_cast<int>(rows.size()), 0,
                      "a table needs its header row and at least two data rows"};
  }
  if (rows.size() > static_cast<std::size_t>(shape.rowCapacity)) {
    return TableFault{shape.rowCapacity, 0,
                      "more than " + std::to_string(shape.rowCapacity) +
                          " rows (the header row included), the most this table holds"};
  }
  const int columns = static_cast<int>(rows[0].size());
  if (columns < shape.minColumns || columns > shape.maxColumns) {
    // The fault column is the first missing column when there are too few, or the first extra one
    // when there are too many.
    return TableFault{0, columns < shape.minColumns ? columns : shape.maxColumns,
                      std::to_string(columns) + " columns; the table has " + shape.columnsText};
  }
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const int n = static_cast<int>(rows[r].size());
    if (n != columns) {
      return TableFault{static_cast<int>(r), n < columns ? n : columns,
                        std::to_string(n) + " columns, the header row has " +
                            std::to_string(columns)};
    }
  }
  TableView view;
  view.rows = static_cast<int>(rows.size());
  view.columns = columns;
  view.table = &rows;
  view.cell = [](const void* t, int r, int c) -> double {
    return (*static_cast<const std::vector<std::vector<double>>*>(t))[r][c];
  };
  // The shared checks run first, so a non-finite or out-of-bounds cell is reported before any step
  // fault. Depths start at column 1, skipping the corner, so the returned index is shifted by 1 to
  // name the real column.
  if (auto fault = CheckTableNumbers(view, kind)) return fault;
  if (shape.depthHeader) {
    std::vector<double> depths(rows[0].begin() + 1, rows[0].end());
    if (auto fault = CheckSteps(depths, shape.depthStep, "碳化深度")) {
      return TableFault{0, fault->first + 1, fault->second};
    }
  }
  std::vector<double> keys;
  for (std::size_t r = 1; r < rows.size(); ++r) keys.push_back(rows[r][0]);
  // Keys start at row 1, so the returned index is shifted by 1 to name the table row.
  if (auto fault = CheckSteps(keys, 0.0, "首列值")) {
    return TableFault{fault->first + 1, 0, fault->second};
  }
  return std::nullopt;
}

Status StoreRuleTable(const std::vector<std::vector<double>>& rows, RuleTableKind kind,
                      RuleTables& tables) {
  // The rows are checked here whatever their source. tables is written only after every check
  // passes.
  if (auto fault = CheckRuleTable(rows, kind)) {
    return Error{"row " + std::to_string(fault->row) + ", column " +
                 std::to_string(fault->column) + ": " + fault->what};
  }
  switch (kind) {
    case RuleTableKind::Conversion: Store(rows, tables.conversion); break;
    case RuleTableKind::Angle: Store(rows, tables.angle); break;
    case RuleTableKind::Surface: Store(rows, tables.surface); break;
    case RuleTableKind::Pumped: Store(rows, tables.pumped); break;
  }
  return Status::Ok();
}

Status ReadRuleTableCsv(std::string_view csvText, RuleTableKind kind, RuleTables& tables) {
  // Oversized text is refused before it is split, so no work is spent on it.
  if (csvText.size() > kMaxRuleCsvBytes) {
    return Error{"more than " + std::to_string(kMaxRuleCsvBytes) + " bytes, larger than any table can be"};
  }
  const std::vector<CsvRow> csv = SplitCsv(csvText);
  // A fault names its CSV line only when its row exists in the text. A fault at the capacity row,
  // for example, gets no line.
  auto where = [&csv](int row, int column) {
    std::string text = "row " + std::to_string(row);
    if (row < static_cast<int>(csv.size())) text += " (line " + std::to_string(csv[row].line) + ")";
    return text + ", column " + std::to_string(column) + ": ";
  };
  if (csv.empty()) return Error{"the table is empty"};
  const TableShape shape = ShapeOf(kind);
  // The row limit is enforced before parsing, so an oversized table is never converted.
  if (csv.size() > static_cast<std::size_t>(shape.rowCapacity)) {
    return Error{where(shape.rowCapacity, 0) + "more than " +
                 std::to_string(shape.rowCapacity) +
                 " rows (the header row included), the most this table holds"};
  }

  std::vector<std::vector<double>> rows(csv.size());
  for (std::size_t r = 0; r < csv.size(); ++r) {
    const auto& cells = csv[r].cells;
    // Each row keeps its own cell count, so uneven lines reach CheckRuleTable and are reported
    // there. The unread angle and surface labels, like every header's first cell, stay 0, which
    // passes the finiteness check.
    rows[r].assign(cells.size(), 0.0);
    const bool header = r == 0;
    if (header && !shape.depthHeader) continue;  // labels, not read
    for (std::size_t c = header ? 1 : 0; c < cells.size(); ++c) {
      auto v = ParseCsvNumber(cells[c]);
      if (!v) {
        return Error{where(static_cast<int>(r), static_cast<int>(c)) +
                     (cells[c].empty() ? std::string("empty cell")
                                       : "'" + cells[c] + "' is not a number")};
      }
      rows[r][c] = *v;
    }
  }
  // The rows are checked here so that errors carry CSV line numbers. The repeated check inside
  // StoreRuleTable then passes.
  if (auto fault = CheckRuleTable(rows, kind)) {
    return Error{where(fault->row, fault->column) + fault->what};
  }
  return StoreRuleTable(rows, kind, tables);
}

}  // namespace korvane
