#pragma once
// Rule tables written as CSV, each in its own layout: the first line is row 0 (for the
// conversion and pumped tables the carbonation depth of each column, its first cell ignored;
// for the angle and surface tables labels that are not read), then one line per data row,
// the key first. The angle table has one value column per entry of the nine-entry angle list,
// the surface table one per surface (side, top, bottom).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/rule_table_check.h"
#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// Checks shape, capacity, finite numbers within bounds, increasing keys and equal steps of a table given as rows of numbers
// (row 0 the header row). Nothing when the table is sound.
std::optional<TableFault> CheckRuleTable(const std::vector<std::vector<double>>& rows,
                                         RuleTableKind kind);

// Checks a table and stores it as `kind` in tables; a bad table leaves tables unchanged and
// is refused with "row R, column C: ...".
Status StoreRuleTable(const std::vector<std::vector<double>>& rows, RuleTableKind kind,
                      RuleTables& tables);

// The largest CSV text taken: a thousand rows of fourteen long numbers is well below it.
inline constexpr std::size_t kMaxRuleCsvBytes = 4u << 20;

// Reads a table from CSV text, checks it and stores it; errors name the row and line and the
// column at fault. Text longer than kMaxRuleCsvBytes is refused unread.
Status ReadRuleTableCsv(std::string_view csvText, RuleTableKind kind, RuleTables& tables);

}  // namespace korvane
