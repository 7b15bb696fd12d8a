#pragma once
// korvane-cli rules list / import, and the curve form of rules build.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/curve_table.h"
#include "records/result.h"

namespace korvane::cli {

int RunRulesList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunRulesImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "a,b,c", "N" and "lo:hi:step" texts of rules build --curve as a curve; errors name the option.
Result<CurveDefinition> ParseCurveOptions(const std::string& curve, const std::optional<std::string>& decimals,
                                    const std::string& rebound, const std::string& depths);

}  // namespace korvane::cli
