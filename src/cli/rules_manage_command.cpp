/*
 * Implements rules list, rules import and the option parsing behind build --curve. List builds a
 * calc context from --app-dir, asks for the rule file folders in lookup order and the status of
 * every standard, and prints them as text lines or as one JSON object. Import hands the given
 * directory to ImportRuleFiles with a callback that answers with the --replace flag, then prints
 * one line per file and turns any file not taken into kExitBadInput. ParseCurveOptions splits its
 * three option texts through SplitText and Numbers into a CurveDefinition.
 */
#include <cstdio>
#include <sstream>

#include "calc/csv_cells.h"
#include "calc/rule_file_import.h"
#include "calc/rule_file_status.h"
#include "calc/rule_loader.h"
#include "cli/calc_setup.h"
#include "cli/cli.h"
#include "cli/terminal_text.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/rules_manage.h"

namespace korvane::cli {
namespace {

constexpr const char* kListUsage =
    "usage: korvane-cli rules list [--app-dir DIR] [--json]\n"
    "Every standard: how it converts, its range, and each rule file it may load: present (and\n"
    "from which folder), missing, or damaged with the reason. Rule files are looked up in the\n"
    "data folder's Info/ first, then in the application folder's Info/.\n";

constexpr const char* kImportUsage =
    "usage: korvane-cli rules import DIR [--replace] [--app-dir DIR]\n"
    "Copies every *.CALC file of DIR that loads correctly into the data folder's Info/. A file\n"
    "that differs from the one in use is kept out unless --replace is given. Exit code 1 when\n"
    "any file was damaged, kept out or could not be written.\n";

// getline drops a final empty field, so it is added back: "1,2," gives "1", "2" and "", while an
// empty text gives no parts at all.
std::vector<std::string> SplitText(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, sep)) parts.push_back(part);
  if (!text.empty() && text.back() == sep) parts.emplace_back();
  return parts;
}

// Every part must parse, then the count must match exactly: "1:2" for --rebound fails with
// "expected 3 numbers separated by ':'". The first part that does not parse is quoted in the error
// with the option name.
Result<std::vector<double>> Numbers(const std::string& option, const std::string& text, char sep,
                                    std::size_t count) {
  std::vector<double> values;
  for (const std::string& part : SplitText(text, sep)) {
    auto v = ParseCsvNumber(part);
    if (!v) return Error{option + ": '" + part + "' is not a number"};
    values.push_back(*v);
  }
  if (values.size() != count) {
    return Error{option + ": expected " + std::to_string(count) + " numbers separated by '" +
                 std::string(1, sep) + "'"};
  }
  return values;
}

// JSON key for a file state; a value outside the three named ones gives an empty key.
const char* StateKey(RuleFileState s) {
  switch (s) {
    case RuleFileState::Present: return "present";
    case RuleFileState::Missing: return "missing";
    case RuleFileState::Damaged: return "damaged";
  }
  return "";
}

// Text form: the folder line, then per standard a line with its index padded to two characters,
// short name, number and ready mark, followed by its conversions, its fallback strength range and
// one line per rule file.
void PrintListText(std::ostream& out, const std::vector<std::string>& folders,
                   const std::vector<StandardStatus>& list) {
  out << "规程文件夹（按查找顺序）:";
  for (const std::string& f : folders) out << " " << f << "Info/";
  out << "\n";
  for (const StandardStatus& s : list) {
    out << (s.index < 10 ? " " : "") << s.index << " " << s.shortName << "  " << s.number
        << "  " << (s.Ready() ? "可用" : "不可用") << "\n";
    for (const ConversionText& c : s.conversions) {
      out << "   换算" << (c.usedBy.empty() ? "" : "（" + c.usedBy + "）") << ": " << c.text << "\n";
    }
    // snprintf cuts rather than overruns the 64-byte buffer when the two %.1f values are long.
    char range[64];
    std::snprintf(range, sizeof range, "%.1f~%.1f MPa", s.rangeLow, s.rangeHigh);
    out << "   规程文件不可用时强度范围: " << range << "\n";
    for (const RuleFileStatus& f : s.files) {
      // The status text goes through TerminalText, so control characters in a reason are shown
      // escaped.
      out << "   " << f.name << (f.usedBy.empty() ? "" : "（" + f.usedBy + "）") << ": "
          << TerminalText(RuleFileStatusText(f)) << "\n";
    }
  }
}

// JSON form of the same data: folders with Info/ appended, then each standard with its conversions
// and files; numbers go through DoubleText, strings through JsonString, and each file gets its
// state key and "data" or "app" for the folder it was found in.
void PrintListJson(std::ostream& out, const std::vector<std::string>& folders,
                   const std::vector<StandardStatus>& list) {
  out << "{\"folders\":[";
  for (std::size_t i = 0; i < folders.size(); ++i) {
    out << (i ? "," : "") << JsonString(folders[i] + "Info/");
  }
  out << "],\"standards\":[";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const StandardStatus& s = list[i];
    out << (i ? "," : "") << "{\"index\":" << s.index << ",\"name\":" << JsonString(s.shortName)
        << ",\"number\":" << JsonString(s.number) << ",\"ready\":" << (s.Ready() ? "true" : "false")
        << ",\"depthCap\":" << DoubleText(s.depthCap) << ",\"rangeLow\":" << DoubleText(s.rangeLow)
        << ",\"rangeHigh\":" << DoubleText(s.rangeHigh) << ",\"conversions\":[";
    for (std::size_t k = 0; k < s.conversions.size(); ++k) {
      out << (k ? "," : "") << "{\"usedBy\":" << JsonString(s.conversions[k].usedBy)
          << ",\"text\":" << JsonString(s.conversions[k].text) << "}";
    }
    out << "],\"files\":[";
    for (std::size_t k = 0; k < s.files.size(); ++k) {
      const RuleFileStatus& f = s.files[k];
      out << (k ? "," : "") << "{\"name\":" << JsonString(f.name)
          << ",\"usedBy\":" << JsonString(f.usedBy) << ",\"state\":\"" << StateKey(f.state)
          << "\",\"folder\":\"" << (f.inDataFolder ? "data" : "app")
          << "\",\"path\":" << JsonString(f.path) << ",\"reason\":" << JsonString(f.reason) << "}";
    }
    out << "]}";
  }
  out << "]}\n";
}

}  // namespace

// Parses in the order curve, decimals, rebound, depths and returns the first error, which names
// its option.
Result<CurveDefinition> ParseCurveOptions(const std::string& curve, const std::optional<std::string>& decimals,
                                    const std::string& rebound, const std::string& depths) {
  CurveDefinition definition;
  auto abc = Numbers("--curve", curve, ',', 3);
  if (!abc) return Error{abc.error()};
  definition.a = (*abc)[0];
  definition.b = (*abc)[1];
  definition.c = (*abc)[2];
  // Without --decimals the definition keeps its own default; a given value must be an integer from
  // 0 to 4.
  if (decimals) {
    auto n = ParseIntOption("--decimals", *decimals, 0, 4);
    if (!n) return Error{n.error()};
    definition.decimals = static_cast<int>(*n);
  }
  auto r = Numbers("--rebound", rebound, ':', 3);
  if (!r) return Error{r.error()};
  // Rebound and depths each take lo:hi:step, e.g. "20:50:0.2" is stored as lo 20, hi 50, step 0.2.
  definition.rebound = {(*r)[0], (*r)[1], (*r)[2]};
  auto d = Numbers("--depths", depths, ':', 3);
  if (!d) return Error{d.error()};
  definition.depths = {(*d)[0], (*d)[1], (*d)[2]};
  return definition;
}

int RunRulesList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--app-dir"}, {"--json"}});
  // Positional arguments are refused; the message is the parser's error when parsing failed,
  // otherwise "unexpected argument".
  if (!parsed || !parsed->positional.empty()) {
    err << "korvane-cli rules list: " << (parsed ? "unexpected argument" : parsed.error()) << "\n"
        << kListUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kListUsage;
    return kExitOk;
  }
  // Unlike build, context messages are passed on to err here.
  auto ctx = MakeCalcContext(parsed->Value("--app-dir"), false, err);
  if (!ctx) {
    err << ctx.error() << "\n";
    return kExitBadInput;
  }
  const auto folders = RuleFileFolders(*ctx);
  const auto list = ListStandardStatus(*ctx);
  if (parsed->Has("--json")) {
    PrintListJson(out, folders, list);
  } else {
    PrintListText(out, folders, list);
  }
  return kExitOk;
}

int RunRulesImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--app-dir"}, {"--replace"}});
  if (!parsed) {
    err << "korvane-cli rules import: " << parsed.error() << "\n" << kImportUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kImportUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1) {
    err << kImportUsage;
    return kExitUsage;
  }
  auto ctx = MakeCalcContext(parsed->Value("--app-dir"), false, err);
  if (!ctx) {
    err << ctx.error() << "\n";
    return kExitBadInput;
  }
  // The callback answers with the flag for every item, so without --replace a file that differs
  // from the one in use ends as NotReplaced.
  const bool replace = parsed->Has("--replace");
  auto items = ImportRuleFiles(parsed->positional[0], *ctx,
                               [replace](const ImportItem&) { return replace; });
  if (!items) {
    err << items.error() << "\n";
    return kExitBadInput;
  }
  // An empty directory only gets a note and still exits with kExitOk, since nothing failed.
  if (items->empty()) out << parsed->positional[0] << ": 没有 .CALC 文件\n";
  // Imported, Replaced and SameAsPresent keep this true; NotReplaced, Damaged and Failed clear it,
  // which gives kExitBadInput.
  bool allTaken = true;
  for (const ImportItem& item : *items) {
    out << TerminalText(item.fileName) << ": " << ImportOutcomeText(item.outcome);
    switch (item.outcome) {
      case ImportOutcome::Imported:
      case ImportOutcome::Replaced: out << " -> " << item.target; break;
      case ImportOutcome::SameAsPresent: out << " (" << item.presentPath << ")"; break;
      case ImportOutcome::NotReplaced:
        out << " (" << item.presentPath << "; --replace 替换)";
        allTaken = false;
        break;
      case ImportOutcome::Damaged:
      case ImportOutcome::Failed:
        out << ": " << item.reason;
        allTaken = false;
        break;
    }
    out << "\n";
  }
  return allTaken ? kExitOk : kExitBadInput;
}

}  // namespace korvane::cli
