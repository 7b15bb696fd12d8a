/*
 * Implements the rules subcommand: RunRules dispatches on its first argument to build, dump, or
 * the list and import handlers declared in rules_manage.h. Build checks the name (no control
 * characters, at most kRuleNameBytes in GBK) and fills a heap-allocated RuleTables, either from a
 * conversion CSV or from a generated curve plus the national correction tables. It then reads each
 * given CSV table into it and writes the rule file. Dump reads a rule file into the same structure
 * and prints its name and four tables as text or JSON through the two table templates.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

#include "calc/rule_file_reader.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_table_csv.h"
#include "cli/cli.h"
#include "cli/terminal_text.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/rules_manage.h"
#include "calc/national_corrections.h"
#include "cli/calc_setup.h"
#include "records/gbk_text.h"
#include "settings/fixed_file_io.h"

namespace korvane::cli {
namespace {

constexpr const char* kRulesUsage =
    "usage: korvane-cli rules build --name NAME --conversion T1.csv [--angle T2.csv]\n"
    "                              [--surface T3.csv] [--pumped T4.csv] -o FILE.CALC\n"
    "       korvane-cli rules build --name NAME --curve A,B,C [--decimals N] --rebound LO:HI:STEP\n"
    "                              --depths LO:HI:STEP [--angle T2.csv] [--surface T3.csv]\n"
    "                              [--pumped T4.csv] [--app-dir DIR] -o FILE.CALC\n"
    "       korvane-cli rules dump FILE.CALC [--json]\n"
    "       korvane-cli rules list [--app-dir DIR] [--json]\n"
    "       korvane-cli rules import DIR [--replace] [--app-dir DIR]\n"
    "build writes a rule file from CSV tables. Each CSV starts with row 0: for the conversion\n"
    "and pumped tables the carbonation depth of each column (first cell ignored), for the angle\n"
    "and surface tables labels that are not read. Then one line per data row, the key first:\n"
    "the angle table has one column per angle (向上90 ... 向下90, nine), the surface table one\n"
    "per surface (侧面, 表面, 底面). NAME is at most 15 bytes in GBK.\n"
    "With --curve the conversion table is generated from f = A*R^B*10^(C*d), rounded half to\n"
    "even to N decimals (default 1), one row per rebound value and one column per carbonation\n"
    "depth; the angle and surface tables default to those of the national rule file in use.\n"
    "dump prints a rule file's name, table sizes and cells.\n";

// Ties a build option to the table kind its CSV fills and the label used in error messages;
// kTableOptions is walked in order, so tables are read conversion, angle, surface, pumped.
struct TableOption {
  const char* option;
  RuleTableKind kind;
  const char* label;
};
constexpr TableOption kTableOptions[] = {
    {"--conversion", RuleTableKind::Conversion, "T1 conversion"},
    {"--angle", RuleTableKind::Angle, "T2 angle"},
    {"--surface", RuleTableKind::Surface, "T3 surface"},
    {"--pumped", RuleTableKind::Pumped, "T4 pumped"},
};



// Prints a header with the stored column count and last row, then the cells row by row; rows run
// 0..lastRow, so lastRow 4 prints five rows.
template <class Table>
void DumpTableText(std::ostream& out, const char* label, const Table& t) {
  out << label << ": " << t.columns << " columns, rows 0.." << t.lastRow << "\n";
  // Rows and columns are capped at the table's capacity, so a lastRow or column count read from a
  // file beyond the storage never indexes past it; the header still shows the stored values.
  int rows = std::min(t.lastRow + 1, Table::kRowCapacity);
  int cols = std::min(t.columns, Table::kColumnCapacity);
  // A table without columns prints only its header line.
  if (t.columns == 0) return;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) out << (c ? "\t" : "  ") << FloatText(t.cell(r, c));
    out << "\n";
  }
}

// Writes one table as a JSON member "key":{columns,lastRow,cells}; last decides the trailing
// comma, so the caller can chain the four tables inside one object.
template <class Table>
void DumpTableJson(std::ostream& out, const char* key, const Table& t, bool last) {
  int rows = std::min(t.lastRow + 1, Table::kRowCapacity);
  int cols = std::min(t.columns, Table::kColumnCapacity);
  out << "\"" << key << "\":{\"columns\":" << t.columns << ",\"lastRow\":" << t.lastRow
      << ",\"cells\":[";
  // With no columns the cells array stays empty rather than holding empty rows.
  for (int r = 0; cols > 0 && r < rows; ++r) {
    out << (r ? "," : "") << "[";
    for (int c = 0; c < cols; ++c) out << (c ? "," : "") << FloatText(t.cell(r, c));
    out << "]";
  }
  out << "]}" << (last ? "" : ",");
}

// Every check and table read returns before WriteRuleFile, so nothing is written unless all given
// tables were stored.
int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(
      args, {{"--name", "--conversion", "--angle", "--surface", "--pumped", "-o", "--output", "--curve",
              "--decimals", "--rebound", "--depths", "--app-dir"},
             {}});
  if (!parsed) {
    err << "korvane-cli rules build: " << parsed.error() << "\n" << kRulesUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kRulesUsage;
    return kExitOk;
  }
  auto name = parsed->Value("--name");
  auto output = parsed->Value("-o");
  // -o wins when both -o and --output are given.
  if (!output) output = parsed->Value("--output");
  const bool curve = parsed->Value("--curve").has_value();
  // The equality holds when both --curve and --conversion are given or neither is, so exactly one
  // source of the conversion table is accepted; positional arguments are refused as well.
  if (!name || !output || curve == parsed->Value("--conversion").has_value() ||
      !parsed->positional.empty()) {
    err << "korvane-cli rules build: --name, -o and one of --conversion and --curve are required\n"
        << kRulesUsage;
    return kExitUsage;
  }
  if (curve && (!parsed->Value("--rebound") || !parsed->Value("--depths"))) {
    err << "korvane-cli rules build: --curve needs --rebound and --depths\n" << kRulesUsage;
    return kExitUsage;
  }
  // The name is shown by every tool that lists rule files; a control character would reach
  // their screens.
  if (std::any_of(name->begin(), name->end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
      })) {
    err << "korvane-cli rules build: --name: " << TerminalText(*name)
        << ": control characters are not allowed in a name\n";
    return kExitBadInput;
  }
  auto gbkName = Utf8ToGbk(*name);
  if (!gbkName) {
    err << "korvane-cli rules build: --name: " << gbkName.error() << "\n";
    return kExitBadInput;
  }
  // Most Chinese characters take two bytes in GBK, so with the 15-byte limit the usage names, a
  // name of eight such characters (16 bytes) is refused.
  if (gbkName->size() > kRuleNameBytes) {
    err << "korvane-cli rules build: --name: " << gbkName->size()
        << " bytes in GBK, a rule file holds at most " << kRuleNameBytes << "\n";
    return kExitBadInput;
  }

  // The size check above keeps the byte copy into the name array within its bounds.
  auto tables = std::make_unique<RuleTables>();
  std::copy(gbkName->begin(), gbkName->end(), tables->name.begin());
  if (curve) {
    auto definition = ParseCurveOptions(*parsed->Value("--curve"), parsed->Value("--decimals"),
                                  *parsed->Value("--rebound"), *parsed->Value("--depths"));
    if (!definition) {
      err << "korvane-cli rules build: " << definition.error() << "\n";
      // Malformed option text is a usage error here, while a curve StoreCurveTable cannot store
      // counts as bad input.
      return kExitUsage;
    }
    Status stored = StoreCurveTable(*definition, *tables);
    if (!stored) {
      err << "korvane-cli rules build: --curve: " << stored.error() << "\n";
      return kExitBadInput;
    }
    // The national tables are copied when either --angle or --surface is missing; the CSV loop
    // below runs afterwards, so a table given on the command line is read over the copied one.
    if (!parsed->Value("--angle") || !parsed->Value("--surface")) {
      // Messages from setting up the context go to a discarded stream; only the single error line
      // below reaches err, with the hint to give both tables instead.
      std::ostringstream quiet;
      auto ctx = MakeCalcContext(parsed->Value("--app-dir"), false, quiet);
      // A failed context is turned into a failed Status, so both failures take the same error
      // path.
      Status national = ctx ? CopyNationalCorrections(*ctx, *tables) : Status(Error{ctx.error()});
      if (!national) {
        err << "korvane-cli rules build: " << national.error()
            << " (give --angle and --surface)\n";
        return kExitBadInput;
      }
    }
  }
  // In curve mode --conversion is absent, so this loop skips it and the generated table stays.
  for (const auto& t : kTableOptions) {
    auto path = parsed->Value(t.option);
    if (!path) continue;
    // One byte more than a table may take, so that a larger file is refused, not cut.
    auto text = ReadSmallFile(*path, kMaxRuleCsvBytes + 1);
    if (!text) {
      err << text.error() << "\n";
      return kExitBadInput;
    }
    Status stored = ReadRuleTableCsv(*text, t.kind, *tables);
    if (!stored) {
      err << *path << ": " << t.label << " table: " << stored.error() << "\n";
      return kExitBadInput;
    }
  }
  Status written = WriteRuleFile(*output, *tables);
  if (!written) {
    err << *output << ": " << written.error() << "\n";
    return kExitBadInput;
  }
  // The summary reports each table's lastRow as its row count.
  out << *output << ": written (" << tables->conversion.lastRow << " conversion rows, "
      << tables->angle.lastRow << " angle rows, " << tables->surface.lastRow << " surface rows, "
      << tables->pumped.lastRow << " pumped rows)\n";
  return kExitOk;
}

// Prints one rule file given as the only positional argument; anything else is a usage error.
int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{}, {"--json"}});
  if (!parsed) {
    err << "korvane-cli rules dump: " << parsed.error() << "\n" << kRulesUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kRulesUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1) {
    err << kRulesUsage;
    return kExitUsage;
  }
  const std::string& path = parsed->positional[0];
  auto tables = std::make_unique<RuleTables>();
  Status read = ReadRuleFile(path, *tables);
  if (!read) {
    err << read.error() << "\n";
    return kExitBadInput;
  }
  // A name that fills all kRuleNameBytes has no terminator, so strnlen stops at that limit; the
  // lossy GBK conversion still yields printable text for a damaged name.
  std::string name = GbkToUtf8Lossy(
      std::string_view(tables->name.data(), strnlen(tables->name.data(), kRuleNameBytes)));
  // The JSON form quotes the name with JsonString, the text form escapes control characters with
  // TerminalText.
  if (parsed->Has("--json")) {
    out << "{\"name\":" << JsonString(name) << ",";
    DumpTableJson(out, "conversion", tables->conversion, false);
    DumpTableJson(out, "angle", tables->angle, false);
    DumpTableJson(out, "surface", tables->surface, false);
    DumpTableJson(out, "pumped", tables->pumped, true);
    out << "}\n";
  } else {
    out << "名称: " << TerminalText(name) << "\n";
    DumpTableText(out, "T1 conversion", tables->conversion);
    DumpTableText(out, "T2 angle", tables->angle);
    DumpTableText(out, "T3 surface", tables->surface);
    DumpTableText(out, "T4 pumped", tables->pumped);
  }
  return kExitOk;
}

}  // namespace

// Help is checked before dispatch; a missing or unknown subcommand prints the usage and returns
// kExitUsage.
int RunRules(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kRulesUsage;
    return kExitOk;
  }
  // With no arguments the range is end..end, giving an empty vector instead of starting past the
  // end of args.
  std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
  if (!args.empty() && args[0] == "build") return RunBuild(rest, out, err);
  if (!args.empty() && args[0] == "dump") return RunDump(rest, out, err);
  if (!args.empty() && args[0] == "list") return RunRulesList(rest, out, err);
  if (!args.empty() && args[0] == "import") return RunRulesImport(rest, out, err);
  err << kRulesUsage;
  return kExitUsage;
}

}  // namespace korvane::cli
