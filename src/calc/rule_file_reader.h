#pragma once
// Reading the .CALC layout into RuleTables, and checking what was read.

#include <optional>
#include <string>

#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// What a rule file states about itself, next to what the tables could keep.
struct RuleFileShape {
  struct Block {
    unsigned columns = 0;   // column count as the file gives it
    unsigned lastRow = 0;   // last row index as the file gives it
  };
  Block blocks[4];          // T1, T2, T3, T4
  bool complete = false;    // every byte the counts announce is present
  std::size_t size = 0;     // bytes in the file
};

// Reads the tables of an open rule file as they stand. Counts above a table's capacity are
// cut to the capacity, while the next table is still found from the counts the file gives; a
// file that ends early leaves the missing counts and cells zero. `tables` is zeroed first.
RuleFileShape ReadRuleTables(int fd, RuleTables& tables);

// Why the tables of a file cannot be trusted by the lookups, or nothing when they can: it is
// a member data file, the file ends early, a count lies beyond a table's capacity, or a table
// breaks the number rules (finite, within bounds, keys increasing in equal steps).
std::optional<std::string> FindRuleFileFault(const RuleTables& tables, const RuleFileShape& shape);

// Opens, reads and checks one rule file (no retries, no range side effects): for tools that
// inspect a file. The error names the path and the reason; a damaged file leaves the tables
// as read.
Status ReadRuleFile(const std::string& path, RuleTables& tables);

}  // namespace korvane
