#pragma once
// What every rule table must satisfy before a lookup may trust it, whether it comes from a
// rule file or from CSV: finite numbers, keys that increase in one equal step, and keys,
// carbonation depths and values within bounds that rebound values, depths and strengths can
// have. The lookups derive rows and columns from these numbers.

#include <optional>
#include <string>

#include "calc/rule_tables.h"

namespace korvane {

// Where a table breaks a rule: row (0 = header row) and column (0 = key), and what is wrong.
struct TableFault {
  int row = 0;
  int column = 0;
  std::string what;
};

// Rows and columns of a table as numbers, whatever holds them.
struct TableView {
  int rows = 0;      // header row included
  int columns = 0;
  // Cell (row, column); row 0 is the header row.
  double (*cell)(const void* table, int row, int column) = nullptr;
  const void* table = nullptr;
  double at(int row, int column) const { return cell(table, row, column); }
};

inline constexpr double kMaxRuleKeyRebound = 100.0;    // rebound values (T1, T2, T3 keys)
inline constexpr double kMaxRuleKeyStrength = 200.0;   // strengths in MPa (T4 keys)
inline constexpr double kMaxRuleDepth = 30.0;          // carbonation depths in mm (headers)
inline constexpr double kMaxRuleValue = 1000.0;        // magnitude of any table value

// The checks shared by files and CSV: finite cells, bounds, strictly increasing keys in one
// equal step. Header labels of the angle and surface tables are only required to be finite.
std::optional<TableFault> CheckTableNumbers(const TableView& view, RuleTableKind kind);

// A table as read from a file: its data rows (lastRow) and columns within the table's
// capacity, then CheckTableNumbers. An empty table (no columns or no data rows) is sound.
template <class Table>
std::optional<TableFault> CheckLoadedTable(const Table& table, RuleTableKind kind) {
  TableView view;
  view.rows = table.lastRow + 1;
  view.columns = table.columns;
  view.table = &table;
  view.cell = [](const void* t, int r, int c) -> double {
    return static_cast<const Table*>(t)->cell(r, c);
  };
  if (table.columns == 0 || table.lastRow < 1) return std::nullopt;
  return CheckTableNumbers(view, kind);
}

// Display name of a table for messages ("T1 conversion table", ...).
const char* RuleTableName(RuleTableKind kind);

}  // namespace korvane
