#pragma once
// A small option parser shared by the subcommands: "--name VALUE", "--name=VALUE" and flags.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "records/result.h"

namespace korvane::cli {

struct OptionSpec {
  std::set<std::string> valued;  // options that take a value, e.g. "--members"
  std::set<std::string> flags;   // options without a value, e.g. "--json"
};

struct ParsedOptions {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;
  std::set<std::string> flags;
  bool help = false;

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  std::optional<std::string> Value(const std::string& name) const;
};

// Fails with a one-line reason on an unknown option or a missing value.
Result<ParsedOptions> ParseOptions(const std::vector<std::string>& args, const OptionSpec& options);

// A whole decimal number in [lo, hi]; the error names the option.
Result<long> ParseIntOption(const std::string& name, const std::string& text, long lo, long hi);

}  // namespace korvane::cli
