#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <sstream>

#include "calc/rule_file_reader.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_table_csv.h"
#include "cli/cli.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "records/gbk_text.h"

namespace korvane::cli {
namespace {

constexpr const char* kRulesUsage =
    "usage: korvane-cli rules build --name NAME --conversion T1.csv [--angle T2.csv]\n"
    "                              [--surface T3.csv] [--pumped T4.csv] -o FILE.CALC\n"
    "       korvane-cli rules dump FILE.CALC [--json]\n"
    "build writes a rule file from CSV tables. Each CSV starts with row 0: for the conversion\n"
    "and pumped tables the carbonation depth of each column (first cell ignored), for the angle\n"
    "and surface tables labels that are not read. Then one line per data row, the key first:\n"
    "the angle table has one column per angle (向上90 ... 向下90, nine), the surface table one\n"
    "per surface (侧面, 表面, 底面). NAME is at most 15 bytes in GBK.\n"
    "dump prints a rule file's name, table sizes and cells.\n";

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

bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return !in.bad();
}


template <class Table>
void DumpTableText(std::ostream& out, const char* label, const Table& t) {
  out << label << ": " << t.columns << " columns, rows 0.." << t.lastRow << "\n";
  int rows = std::min(t.lastRow + 1, Table::kRowCapacity);
  int cols = std::min(t.columns, Table::kColumnCapacity);
  if (t.columns == 0) return;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) out << (c ? "\t" : "  ") << FloatText(t.cell(r, c));
    out << "\n";
  }
}

template <class Table>
void DumpTableJson(std::ostream& out, const char* key, const Table& t, bool last) {
  int rows = std::min(t.lastRow + 1, Table::kRowCapacity);
  int cols = std::min(t.columns, Table::kColumnCapacity);
  out << "\"" << key << "\":{\"columns\":" << t.columns << ",\"lastRow\":" << t.lastRow
      << ",\"cells\":[";
  for (int r = 0; cols > 0 && r < rows; ++r) {
    out << (r ? "," : "") << "[";
    for (int c = 0; c < cols; ++c) out << (c ? "," : "") << FloatText(t.cell(r, c));
    out << "]";
  }
  out << "]}" << (last ? "" : ",");
}

int RunBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(
      args, {{"--name", "--conversion", "--angle", "--surface", "--pumped", "-o", "--output"}, {}});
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
  if (!output) output = parsed->Value("--output");
  if (!name || !output || !parsed->Value("--conversion") || !parsed->positional.empty()) {
    err << "korvane-cli rules build: --name, --conversion and -o are required\n" << kRulesUsage;
    return kExitUsage;
  }
  auto gbkName = Utf8ToGbk(*name);
  if (!gbkName) {
    err << "korvane-cli rules build: --name: " << gbkName.error() << "\n";
    return kExitBadInput;
  }
  if (gbkName->size() > kRuleNameBytes) {
    err << "korvane-cli rules build: --name: " << gbkName->size()
        << " bytes in GBK, a rule file holds at most " << kRuleNameBytes << "\n";
    return kExitBadInput;
  }

  auto tables = std::make_unique<RuleTables>();
  std::copy(gbkName->begin(), gbkName->end(), tables->name.begin());
  for (const auto& t : kTableOptions) {
    auto path = parsed->Value(t.option);
    if (!path) continue;
    std::string text;
    if (!ReadTextFile(*path, text)) {
      err << *path << ": cannot be read\n";
      return kExitBadInput;
    }
    Status stored = ReadRuleTableCsv(text, t.kind, *tables);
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
  out << *output << ": written (" << tables->conversion.lastRow << " conversion rows, "
      << tables->angle.lastRow << " angle rows, " << tables->surface.lastRow << " surface rows, "
      << tables->pumped.lastRow << " pumped rows)\n";
  return kExitOk;
}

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
  std::string name = GbkToUtf8Lossy(
      std::string_view(tables->name.data(), strnlen(tables->name.data(), kRuleNameBytes)));
  if (parsed->Has("--json")) {
    out << "{\"name\":" << JsonString(name) << ",";
    DumpTableJson(out, "conversion", tables->conversion, false);
    DumpTableJson(out, "angle", tables->angle, false);
    DumpTableJson(out, "surface", tables->surface, false);
    DumpTableJson(out, "pumped", tables->pumped, true);
    out << "}\n";
  } else {
    out << "名称: " << name << "\n";
    DumpTableText(out, "T1 conversion", tables->conversion);
    DumpTableText(out, "T2 angle", tables->angle);
    DumpTableText(out, "T3 surface", tables->surface);
    DumpTableText(out, "T4 pumped", tables->pumped);
  }
  return kExitOk;
}

}  // namespace

int RunRules(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kRulesUsage;
    return kExitOk;
  }
  if (args.empty() || (args[0] != "build" && args[0] != "dump")) {
    err << kRulesUsage;
    return kExitUsage;
  }
  std::vector<std::string> rest(args.begin() + 1, args.end());
  return args[0] == "build" ? RunBuild(rest, out, err) : RunDump(rest, out, err);
}

}  // namespace korvane::cli
