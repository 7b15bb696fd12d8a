#pragma once
// Writing RuleTables in the .CALC layout: how a laboratory makes its own curve file and how
// the build makes the national development files.

#include <string>
#include <vector>

#include "calc/rule_tables.h"
#include "records/result.h"

namespace korvane {

// The file's bytes: the name, 95 zero bytes, then the four blocks with rows 0 .. lastRow.
std::vector<char> RuleFileImage(const RuleTables& tables);

// Writes the image to a temporary file beside path and renames it over path only when it is
// complete, so a failed write never leaves half a rule file.
Status WriteRuleFile(const std::string& path, const RuleTables& tables);

}  // namespace korvane
