/*
 * Splits argument lists into positionals, valued options and flags against an OptionSpec, and
 * parses bounded whole numbers for options. Subcommands call ParseOptions first, then read the
 * results through Value and Has.
 */
#include "cli/options.h"

#include <cerrno>
#include <cstdlib>

namespace korvane::cli {

std::optional<std::string> ParsedOptions::Value(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

Result<ParsedOptions> ParseOptions(const std::vector<std::string>& args, const OptionSpec& options) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      parsed.help = true;
      continue;
    }
    // A two-character "-x" is an option only if the spec names it; otherwise it is positional, as
    // are "--" and any text not starting with "--", so "-5" is positional unless listed.
    bool shortOption = a.size() == 2 && a[0] == '-' && (options.valued.count(a) || options.flags.count(a));
    if (!shortOption && (!a.starts_with("--") || a == "--")) {
      parsed.positional.push_back(a);
      continue;
    }
    std::string name = a;
    std::optional<std::string> inlineValue;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      inlineValue = a.substr(eq + 1);
    }
    if (options.flags.count(name)) {
      if (inlineValue) return Error{"option " + name + " takes no value"};
      parsed.flags.insert(name);
    } else if (options.valued.count(name)) {
      if (!inlineValue) {
        // A valued option takes the next argument whatever it is, even one starting with "--"; a
        // repeated option keeps its last value.
        if (i + 1 >= args.size()) return Error{"option " + name + " needs a value"};
        inlineValue = args[++i];
      }
      parsed.values[name] = *inlineValue;
    } else {
      return Error{"unknown option " + name};
    }
  }
  return parsed;
}

Result<long> ParseIntOption(const std::string& name, const std::string& text, long lo, long hi) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // Empty text, trailing characters as in "12x" and values beyond the range of long are all
  // rejected before the bounds check.
  if (text.empty() || *end != '\0' || errno == ERANGE) {
    return Error{"option " + name + ": '" + text + "' is not a whole number"};
  }
  if (v < lo || v > hi) {
    return Error{"option " + name + ": " + text + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi)};
  }
  return v;
}

}  // namespace korvane::cli
