// index, search and stats: the project catalogue from the command line.

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "catalogue/catalogue_queries.h"
#include "catalogue/catalogue_setting.h"
#include "catalogue/database.h"
#include "catalogue/indexer.h"
#include "cli/calc_setup.h"
#include "cli/cli.h"
#include "cli/data_folder_settings.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/terminal_text.h"
#include "records/dates.h"
#include "records/utf8_escape.h"

namespace korvane::cli {
namespace {

// Usage texts are printed after parse errors and in full for --help, and alone when the mix of
// arguments is wrong.
constexpr const char* kIndexUsage =
    "usage: korvane-cli index DIR... [--db URL] [--app-dir DIR] [--json]\n"
    "       korvane-cli index --duplicates [--db URL] [--app-dir DIR] [--json]\n"
    "Brings the project catalogue in step with the .KVRA files under the folders: new and\n"
    "changed files are read and evaluated with the rule files, files gone are dropped, damaged\n"
    "files are listed with the reason. --duplicates lists report numbers used by more than one\n"
    "project. URL: postgresql://… for a server, else an SQLite file (default: the data folder's\n"
    "catalogue.conf, else catalogue.sqlite in the data folder).\n";

constexpr const char* kSearchUsage =
    "usage: korvane-cli search [--db URL] [--project TEXT] [--name TEXT] [--grade C30]\n"
    "                          [--standard N] [--below-grade] [--from DATE] [--to DATE]\n"
    "                          [--report-no TEXT] [--limit N] [--json | --csv]\n"
    "One row per member found in the catalogue, in order of file and member. DATE: YYYY-MM-DD\n"
    "(test date, inclusive). --limit: the first N members only (default: all).\n";

constexpr const char* kStatsUsage =
    "usage: korvane-cli stats [--db URL] --year YYYY [--by month|standard|grade|kind] [--json]\n"
    "Projects, members, test areas and members below their grade among the members tested in\n"
    "the year.\n";

// Names in a listing as a terminal or a spreadsheet can take: no control bytes, valid UTF-8
// (a catalogue written before file names were escaped may hold raw bytes).
std::string Shown(const std::string& s) { return TerminalText(EscapeInvalidUtf8(s)); }

// Picks the catalogue URL: --db when given, otherwise the URL derived from the data folder found
// through --app-dir. Any failure is printed with the command's name and returns null, which every
// caller turns into kExitBadInput.
std::unique_ptr<Database> OpenCatalogue(const ParsedOptions& parsed, const char* command,
                                        DatabaseUse use, std::ostream& err) {
  std::string url;
  if (auto db = parsed.Value("--db")) {
    url = *db;
  } else {
    auto folder = ReadDataFolderSettings(parsed.Value("--app-dir"));
    if (!folder) {
      err << "korvane-cli " << command << ": " << folder.error() << "\n";
      return nullptr;
    }
    url = CatalogueDatabaseUrl(folder->paths.dataDir);
  }
  auto db = OpenDatabase(url, use);
  if (!db) {
    err << "korvane-cli " << command << ": " << Shown(db.error()) << "\n";
    return nullptr;
  }
  return std::move(*db);
}

// Narrows the value to float before formatting, so the digits shown follow float precision. The
// none text stands for a missing value: null in JSON, empty in CSV, --- in the table.
std::string OptionalNumber(const std::optional<double>& v, const char* none) {
  return v ? FloatText(static_cast<float>(*v)) : std::string(none);
}

// Maps the three-way verdict to JSON, where a missing verdict is null rather than false.
std::string JsonVerdict(const std::optional<bool>& v) {
  return v ? (*v ? "true" : "false") : "null";
}

// Quotes only when needed, after Shown has made the text printable, and doubles inner quotes:
// a"b,c becomes "a""b,c".
std::string CsvField(const std::string& raw) {
  const std::string s = Shown(raw);
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Handles index --duplicates, printing either one JSON object with a duplicates array or each
// report number followed by its files indented two spaces.
int PrintDuplicates(Database& db, bool json, std::ostream& out, std::ostream& err) {
  auto dups = DuplicateReportNumbers(db);
  if (!dups) {
    err << "korvane-cli index: " << Shown(dups.error()) << "\n";
    return kExitBadInput;
  }
  if (json) {
    out << "{\"duplicates\":[";
    for (std::size_t i = 0; i < dups->size(); ++i) {
      const DuplicateReport& d = (*dups)[i];
      out << (i ? "," : "") << "{\"reportNo\":" << JsonString(d.reportNo) << ",\"files\":[";
      for (std::size_t k = 0; k < d.files.size(); ++k) out << (k ? "," : "") << JsonString(d.files[k]);
      out << "]}";
    }
    out << "]}\n";
    return kExitOk;
  }
  for (const DuplicateReport& d : *dups) {
    out << Shown(d.reportNo) << "\n";
    for (const std::string& f : d.files) out << "  " << Shown(f) << "\n";
  }
  return kExitOk;
}

// Requires the exact shape YYYY-MM-DD as well as a date that ParseRecordDate accepts, so 2021-3-05
// already fails on its length.
bool IsIsoDate(const std::string& text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && ParseRecordDate(text).has_value();
}

}  // namespace

// Brings the catalogue in step with the given folders, or lists duplicate report numbers. The
// summary prints as JSON, or as one text line followed by the damaged files.
int RunIndex(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--db", "--app-dir"}, {"--json", "--duplicates"}});
  if (!parsed) {
    err << "korvane-cli index: " << parsed.error() << "\n" << kIndexUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kIndexUsage;
    return kExitOk;
  }
  const bool duplicates = parsed->Has("--duplicates");
  // --duplicates and folder arguments exclude each other, and one of them is required. Both or
  // neither make the two sides equal and print the usage.
  if (duplicates == !parsed->positional.empty()) {
    err << kIndexUsage;
    return kExitUsage;
  }
  // The catalogue opens first: read-only for the duplicate listing, writable for indexing. So a
  // bad URL fails before the rule files are set up.
  auto db = OpenCatalogue(*parsed, "index", duplicates ? DatabaseUse::kRead : DatabaseUse::kWrite, err);
  if (!db) return kExitBadInput;
  const bool json = parsed->Has("--json");
  if (duplicates) return PrintDuplicates(*db, json, out, err);

  // Read here for the age-correction switch, where any nonzero value turns age correction on in
  // the calculation context.
  auto folder = ReadDataFolderSettings(parsed->Value("--app-dir"));
  if (!folder) {
    err << "korvane-cli index: " << folder.error() << "\n";
    return kExitBadInput;
  }
  auto calc = MakeCalcContext(parsed->Value("--app-dir"), folder->settings.ageCorrection != 0, err);
  if (!calc) {
    err << "korvane-cli index: " << calc.error() << "\n";
    return kExitBadInput;
  }
  IndexOptions options;
  // Progress goes to stderr only when stderr is a terminal, so redirected logs get no
  // carriage-return lines.
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  if (terminal) {
    options.progress = [&err](std::size_t done, std::size_t total) {
      // Updates every 50 files and at the end. With 120 files it shows 50, 100 and 120, then ends
      // the line.
      if (done % 50 == 0 || done == total) {
        err << "\rindexing " << done << "/" << total << std::flush;
        if (done == total) err << "\n";
      }
    };
  }
  // An error from IndexFolders stops the command before any summary is printed.
  auto summary = IndexFolders(*db, parsed->positional, *calc, options);
  if (!summary) {
    err << "korvane-cli index: " << Shown(summary.error()) << "\n";
    return kExitBadInput;
  }
  // Problems go to stderr and make the exit status kExitBadInput. Damaged files are listed on
  // stdout and leave the status at kExitOk.
  for (const std::string& p : summary->problems) err << "korvane-cli index: " << Shown(p) << "\n";
  if (json) {
    out << "{\"added\":" << summary->added << ",\"updated\":" << summary->updated
        << ",\"removed\":" << summary->removed << ",\"unchanged\":" << summary->unchanged
        << ",\"damaged\":" << summary->damaged.size() << ",\"members\":" << summary->members
        << ",\"damagedFiles\":[";
    for (std::size_t i = 0; i < summary->damaged.size(); ++i) {
      out << (i ? "," : "") << "{\"file\":" << JsonString(summary->damaged[i].path)
          << ",\"reason\":" << JsonString(summary->damaged[i].reason) << "}";
    }
    out << "]}\n";
  } else {
    out << "added " << summary->added << ", updated " << summary->updated << ", removed "
        << summary->removed << ", unchanged " << summary->unchanged << ", damaged "
        << summary->damaged.size() << "; " << summary->members << " members indexed\n";
    for (const DamagedFile& d : summary->damaged) out << "damaged: " << Shown(d.path) << ": " << Shown(d.reason) << "\n";
  }
  return summary->problems.empty() ? kExitOk : kExitBadInput;
}

// Validates every filter option, then queries the catalogue and prints one row per member as JSON,
// CSV or a tab-separated table.
int RunSearch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--db", "--app-dir", "--project", "--name", "--grade", "--standard",
                                     "--from", "--to", "--report-no", "--limit"},
                                    {"--below-grade", "--json", "--csv"}});
  if (!parsed) {
    err << "korvane-cli search: " << parsed.error() << "\n" << kSearchUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kSearchUsage;
    return kExitOk;
  }
  // Search takes no positional arguments, and --json and --csv cannot be combined.
  if (!parsed->positional.empty() || (parsed->Has("--json") && parsed->Has("--csv"))) {
    err << kSearchUsage;
    return kExitUsage;
  }
  SearchFilter filter;
  filter.project = parsed->Value("--project");
  filter.name = parsed->Value("--name");
  filter.grade = parsed->Value("--grade");
  filter.reportNo = parsed->Value("--report-no");
  filter.belowGrade = parsed->Has("--below-grade");
  if (auto v = parsed->Value("--standard")) {
    // Accepted only from 0 to 28; any other value is a usage error, raised before the catalogue is
    // opened.
    auto n = ParseIntOption("--standard", *v, 0, 28);
    if (!n) {
      err << "korvane-cli search: " << n.error() << "\n";
      return kExitUsage;
    }
    filter.standard = static_cast<int>(*n);
  }
  if (auto v = parsed->Value("--limit")) {
    auto n = ParseIntOption("--limit", *v, 0, 1000000000);
    if (!n) {
      err << "korvane-cli search: " << n.error() << "\n";
      return kExitUsage;
    }
    filter.limit = *n;
  }
  // Each bound is checked for shape before it is stored. The ternary assigns to filter.from or
  // filter.to according to the option's name.
  for (const char* option : {"--from", "--to"}) {
    auto v = parsed->Value(option);
    if (!v) continue;
    if (!IsIsoDate(*v)) {
      err << "korvane-cli search: option " << option << ": '" << *v << "' is not a date YYYY-MM-DD\n";
      return kExitUsage;
    }
    (std::string(option) == "--from" ? filter.from : filter.to) = *v;
  }
  // The catalogue opens only after every option is valid, so usage errors never touch the
  // database.
  auto db = OpenCatalogue(*parsed, "search", DatabaseUse::kRead, err);
  if (!db) return kExitBadInput;
  auto found = SearchMembers(*db, filter);
  if (!found) {
    err << "korvane-cli search: " << Shown(found.error()) << "\n";
    return kExitBadInput;
  }
  // JSON rows carry missing estimates, verdicts and test dates as null.
  if (parsed->Has("--json")) {
    out << "{\"members\":[";
    bool first = true;
    for (const FoundMember& m : *found) {
      out << (first ? "" : ",") << "{\"file\":" << JsonString(m.file) << ",\"member\":" << m.member
          << ",\"project\":" << JsonString(m.project) << ",\"name\":" << JsonString(m.name)
          << ",\"grade\":" << JsonString(m.grade) << ",\"estimated\":" << OptionalNumber(m.estimated, "null")
          << ",\"meetsGrade\":" << JsonVerdict(m.meetsGrade)
          << ",\"testDate\":" << (m.testDate ? JsonString(*m.testDate) : std::string("null")) << "}";
      first = false;
    }
    out << "]}\n";
    return kExitOk;
  }
  const bool csv = parsed->Has("--csv");
  // The tab-separated table is the default. CSV leaves missing values empty where the table shows
  // ---, and both print the header even when no rows follow.
  const char* sep = csv ? "," : "\t";
  out << "file" << sep << "member" << sep << "project" << sep << "name" << sep << "grade" << sep
      << "estimated" << sep << "meetsGrade" << sep << "testDate\n";
  for (const FoundMember& m : *found) {
    // CSV fields are quoted as needed, while table fields are only made printable.
    auto field = [csv](const std::string& s) { return csv ? CsvField(s) : Shown(s); };
    out << field(m.file) << sep << m.member << sep << field(m.project) << sep << field(m.name) << sep
        << field(m.grade) << sep << OptionalNumber(m.estimated, csv ? "" : "---") << sep
        << (m.meetsGrade ? (*m.meetsGrade ? "true" : "false") : (csv ? "" : "---")) << sep
        << m.testDate.value_or("") << "\n";
  }
  return kExitOk;
}

// Counts projects, members, areas and members below grade for one year, optionally grouped by
// month, standard, grade or kind.
int RunStats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--db", "--app-dir", "--year", "--by"}, {"--json"}});
  if (!parsed) {
    err << "korvane-cli stats: " << parsed.error() << "\n" << kStatsUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kStatsUsage;
    return kExitOk;
  }
  auto yearText = parsed->Value("--year");
  // A year is required, and positional arguments are refused.
  if (!parsed->positional.empty() || !yearText) {
    err << kStatsUsage;
    return kExitUsage;
  }
  auto year = ParseIntOption("--year", *yearText, 1900, 9999);
  if (!year) {
    err << "korvane-cli stats: " << year.error() << "\n";
    return kExitUsage;
  }
  // Without --by there is no grouping; an unknown --by value is a usage error.
  StatsGrouping grouping = StatsGrouping::kNone;
  if (auto by = parsed->Value("--by")) {
    if (*by == "month") grouping = StatsGrouping::kMonth;
    else if (*by == "standard") grouping = StatsGrouping::kStandard;
    else if (*by == "grade") grouping = StatsGrouping::kGrade;
    else if (*by == "kind") grouping = StatsGrouping::kKind;
    else {
      err << "korvane-cli stats: option --by: '" << *by << "' is not month, standard, grade or kind\n";
      return kExitUsage;
    }
  }
  auto db = OpenCatalogue(*parsed, "stats", DatabaseUse::kRead, err);
  if (!db) return kExitBadInput;
  auto stats = StatsForYear(*db, static_cast<int>(*year), grouping);
  if (!stats) {
    err << "korvane-cli stats: " << Shown(stats.error()) << "\n";
    return kExitBadInput;
  }
  // Builds the JSON fragment shared by the total and each group, so both carry the same four
  // counts.
  auto counts = [](const YearCounts& c) {
    return "\"projects\":" + std::to_string(c.projects) + ",\"members\":" + std::to_string(c.members) +
           ",\"areas\":" + std::to_string(c.areas) + ",\"belowGrade\":" + std::to_string(c.belowGrade);
  };
  if (parsed->Has("--json")) {
    out << "{\"year\":" << stats->year << "," << counts(stats->total) << ",\"by\":{";
    for (std::size_t i = 0; i < stats->groups.size(); ++i) {
      // Groups become keys of the by object, in the order StatsForYear returns them.
      out << (i ? "," : "") << JsonString(stats->groups[i].first) << ":{" << counts(stats->groups[i].second) << "}";
    }
    out << "}}\n";
    return kExitOk;
  }
  out << stats->year << ": " << stats->total.projects << " projects, " << stats->total.members
      << " members, " << stats->total.areas << " areas, " << stats->total.belowGrade << " below grade\n";
  // The table header appears only when there are groups, and always after the total line.
  if (!stats->groups.empty()) out << "group\tprojects\tmembers\tareas\tbelowGrade\n";
  // Group keys pass through Shown, and the counts are printed as they come.
  for (const auto& [key, c] : stats->groups) {
    out << Shown(key) << "\t" << c.projects << "\t" << c.members << "\t" << c.areas << "\t" << c.belowGrade << "\n";
  }
  return kExitOk;
}

}  // namespace korvane::cli
