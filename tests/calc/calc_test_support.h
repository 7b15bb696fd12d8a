#pragma once
// Helpers for the calculation tests: the standards' CSV files as text, rule tables built in
// memory, and rule files written into a test's application folder.

#include <memory>
#include <string>
#include <vector>

#include "calc/rule_tables.h"

namespace korvane::test {

// Cells of a CSV file in data/standards, header row included, as the text written there.
std::vector<std::vector<std::string>> ReadStandardCsv(const std::string& fileName);

// "23.3" as 233, from the text alone (no floating point involved).
long DecimalTenths(const std::string& text);

// Fills a table from rows (row 0 is the header row); columns and lastRow follow the rows.
template <class Table>
void FillTable(Table& table, const std::vector<std::vector<float>>& rows) {
  table = Table{};
  table.columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  table.lastRow = static_cast<int>(rows.size()) - 1;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      table.cell(static_cast<int>(r), static_cast<int>(c)) = rows[r][c];
    }
  }
}

inline std::unique_ptr<RuleTables> EmptyRuleTables() { return std::make_unique<RuleTables>(); }

}  // namespace korvane::test
