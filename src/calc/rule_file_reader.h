#pragma once
// Reading the .CALC layout into RuleTables.

#include <string>

#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// Reads the tables of an open rule file. Counts above a table's capacity are cut to the
// capacity, while the next table is still found from the counts the file gives; a file that
// ends early leaves the missing counts and cells zero. `tables` is zeroed first.
void ReadRuleTables(int fd, RuleTables& tables);

// Opens and reads one rule file (no retries, no range side effects): for tools that inspect
// a file. The error names the path and the reason.
Status ReadRuleFile(const std::string& path, RuleTables& tables);

}  // namespace korvane
