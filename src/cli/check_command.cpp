/*
 * Runs the check subcommand: it reads the options, loads and evaluates the project with missing or
 * damaged rule files allowed, and builds a CheckRequest from the chosen members, the optional
 * report format, the batch flag and the reference date. CheckProject returns the findings as a
 * vector. PrintLines writes them as text lines, or PrintJson writes them as one JSON object; both
 * turn member indexes into names through the loaded member list. The exit status depends only on
 * whether any finding is an error.
 */
#include <ostream>

#include "check/project_check.h"
#include "cli/cli.h"
#include "cli/json_text.h"
#include "cli/load_failure.h"
#include "cli/member_list_option.h"
#include "cli/options.h"
#include "cli/terminal_text.h"
#include "records/gbk_text.h"
#include "report/report_catalogue.h"

namespace korvane::cli {
namespace {

// Written to out for --help and to err after every usage fault, so its option list should match
// the names given to ParseOptions in RunCheck.
constexpr const char* kCheckUsage =
    "usage: korvane-cli check FILE.KVRA [--members 0-499,600] [--format N] [--batch] [--json]\n"
    "                         [--app-dir DIR] [--age-correction] [--today YYYY-MM-DD]\n"
    "Checks the chosen members (indexes from 0; all when --members is not given) before they\n"
    "are printed or reported: one line per finding, \"NAME: 严重程度 RULE: message\". --format\n"
    "also checks the project fields report format N prints; --batch checks the members as one\n"
    "inspection batch. Exit status 1 when any finding is an error (错误), else 0.\n";

// The line's subject: the member's name, or what a finding without a member is about.
std::string Subject(const Finding& f, const MemberList& members) {
  // Relies on CheckProject reporting only indexes of the loaded member list, since the index goes
  // straight to ElementAt.
  if (f.member) return FieldUtf8(members.ElementAt(*f.member).name);
  // A finding without a member is labelled with the batch label when it comes from the batch rule,
  // and with the project label in every other case.
  return f.rule == rule::kBatch ? "检测批" : "工程";
}

void PrintLines(const std::vector<Finding>& findings, const MemberList& members, std::ostream& out) {
  for (const Finding& f : findings) {
    out << TerminalText(Subject(f, members)) << ": " << SeverityText(f.severity) << " " << f.rule << ": "
        << OneLine(f.message) << "\n";
  }
}

void PrintJson(const std::vector<Finding>& findings, const MemberList& members, std::ostream& out) {
  out << "{\"findings\":[";
  // Tracks whether a comma must go before the next object, so an empty vector prints
  // {"findings":[]}.
  bool first = true;
  for (const Finding& f : findings) {
    // For a finding not tied to a member, both member and name are JSON null; each text field goes
    // through JsonString.
    out << (first ? "" : ",") << "{\"member\":" << (f.member ? std::to_string(*f.member) : "null")
        << ",\"name\":" << (f.member ? JsonString(FieldUtf8(members.ElementAt(*f.member).name)) : "null")
        << ",\"rule\":" << JsonString(std::string(f.rule))
        << ",\"severity\":" << JsonString(std::string(SeverityId(f.severity)))
        << ",\"message\":" << JsonString(f.message) << "}";
    first = false;
  }
  out << "]}\n";
}

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The first list names options that take a value and the second names flags, matching the usage
  // text.
  auto parsed = ParseOptions(args, {{"--members", "--format", "--app-dir", "--today"},
                                    {"--batch", "--json", "--age-correction"}});
  if (!parsed) {
    err << "korvane-cli check: " << parsed.error() << "\n" << kCheckUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kCheckUsage;
    return kExitOk;
  }
  if (parsed->positional.size() != 1) {
    err << kCheckUsage;
    return kExitUsage;
  }
  std::optional<int> format;
  if (auto text = parsed->Value("--format")) {
    // Accepts 0 through kReportFormatCount - 1; any other value or a non-number ends with the
    // parse message and exit 2.
    auto n = ParseIntOption("--format", *text, 0, kReportFormatCount - 1);
    if (!n) {
      err << "korvane-cli check: " << n.error() << "\n";
      return kExitUsage;
    }
    format = static_cast<int>(*n);
  }
  // Defaults to the local date; --today replaces it, so runs can be repeated against a fixed date.
  CivilDate today = TodayLocal();
  if (auto text = parsed->Value("--today")) {
    auto date = ParseRecordDate(*text);
    if (!date) {
      err << "korvane-cli check: --today wants a date YYYY-MM-DD, not '" << *text << "'\n";
      return kExitUsage;
    }
    today = *date;
  }

  const std::string& path = parsed->positional[0];
  // Missing or damaged rule files are findings here, not a refusal.
  auto loaded = LoadEvaluated(path, parsed->Value("--app-dir"), parsed->Has("--age-correction"), err,
                              /*allowRuleFaults=*/true);
  // A load that cannot complete is an input fault (exit 1), unlike the option faults above (exit
  // 2).
  if (!loaded) {
    err << loaded.error() << "\n";
    return kExitBadInput;
  }
  const LoadedProject& project = **loaded;
  const MemberList& members = project.document.members();

  CheckRequest request;
  request.members = &members;
  request.project = &project.document.project();
  if (auto text = parsed->Value("--members")) {
    // Indexes are checked against the file's member count, so a bad list is reported with the file
    // path as an input fault.
    auto list = ParseMemberList(*text, members.GetSize());
    if (!list) {
      err << path << ": " << list.error() << "\n";
      return kExitBadInput;
    }
    request.chosen = *list;
  } else {
    // Without --members every index is chosen in order, e.g. 0, 1, 2 for three members; an empty
    // file gives an empty list.
    for (int i = 0; i < members.GetSize(); ++i) request.chosen.push_back(i);
  }
  request.reportFormat = format;
  request.batch = parsed->Has("--batch");
  request.today = today;
  request.calc = &project.calc;
  // The lambda captures project by reference, so it is valid only while loaded lives, which holds
  // through CheckProject below. An index past the recorded ranges gets a default StrengthRange.
  request.range = [&project](int i) {
    const auto u = static_cast<std::size_t>(i);
    return u < project.ranges.size() ? StrengthRange{project.ranges[u].first, project.ranges[u].second}
                                     : StrengthRange{};
  };
  const std::vector<Finding> findings = CheckProject(request);
  if (parsed->Has("--json")) {
    PrintJson(findings, members, out);
  } else {
    PrintLines(findings, members, out);
  }
  // Warnings alone still give exit 0; at least one error finding gives exit 1.
  return HasErrors(findings) ? kExitBadInput : kExitOk;
}

}  // namespace korvane::cli
