/*
 * Loads a member data file with every member evaluated, optionally writes the evaluated document
 * out, and prints the results as a tab-separated table, JSON or CSV. LoadEvaluated records, for
 * each evaluated member, the valid strength range in force. The printers compare stored values
 * with that range to give the texts the views show: numbers with the standard's decimals,
 * "<L"/">U" outside the range, "---" for unreportable or absent strengths, "--" for unmeasured
 * carbonation. JSON and CSV give the stored number only where that text is a number.
 * RefuseMembersWithoutRules serves commands that load with rule faults allowed.
 */
#include <charconv>
#include <memory>

#include "calc/carbonation.h"
#include "calc/evaluate_member.h"
#include "calc/load_evaluation.h"
#include "calc/rule_cache.h"
#include "calc/standards_catalogue.h"
#include "cli/calc_setup.h"
#include "cli/cli.h"
#include "cli/terminal_text.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/load_failure.h"
#include "cli/options.h"
#include "cli/project_in_use.h"
#include "cli/stderr_ui.h"
#include "document/document.h"
#include "document/member_rule_faults.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane::cli {
namespace {

constexpr const char* kEvaluateUsage =
    "usage: korvane-cli evaluate FILE.KVRA [--app-dir DIR] [--age-correction] [--json | --csv]\n"
    "                            [--write OUT.KVRA [--even-if-open]]\n"
    "Loads a member data file, evaluating every member with the rule files of DIR/Info, and\n"
    "prints one line per member (or JSON, or CSV with one row per test area). --write saves\n"
    "the evaluated document to OUT.KVRA; a project a window has open is refused unless\n"
    "--even-if-open is given.\n";

// The valid strength range that applied to one member; stored strengths below low or above high
// are shown as "<low" or ">high".
struct Range {
  double low;
  double high;
};

// The long-age Liaoning standards state strengths with two decimals, the others with one.
int StrengthDecimals(const MemberRecord& m) { return m.standard == 3 || m.standard == 4 ? 2 : 1; }

// The digits printf's "%.*f" gives, at a fraction of its cost (one call per printed value).
std::string Fixed(double v, int decimals) {
  // If to_chars fails the value prints as "--"; e.g. Fixed(33.456, 1) gives "33.5".
  char buf[400];  // the longest double in fixed notation with a few decimals fits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "--";
  return std::string(buf, end);
}

std::string Reportable(const MemberRecord& m, std::string text) {
  // The text is built by the caller either way; when the member's strengths are not reportable it
  // is replaced by kUnreportedStrength.
  return StrengthsReportable(m) ? text : std::string(kUnreportedStrength);
}

// The estimated strength as the views show it: "---" when the carbonation data do not meet
// the rules, "<L"/">U" outside the valid range.
std::string EstimateText(const MemberRecord& m, const Range& r) {
  // Reportability is checked first, so an unreportable member shows the marker even when its
  // estimate lies outside the range.
  if (!StrengthsReportable(m)) return kUnreportedStrength;
  // Appended rather than "<" + text: GCC 12 warns falsely (-Wrestrict) about a text put in
  // front of a string.
  if (m.estimatedStrength < r.low) return std::string("<").append(Fixed(r.low, 1));
  if (m.estimatedStrength > r.high) return std::string(">").append(Fixed(r.high, 1));
  return Fixed(m.estimatedStrength, StrengthDecimals(m));
}

// The smallest area strength as the views show it: "<L"/">U" outside the valid range (the
// stored value there is a marker, not a strength).
std::string MinimumText(const MemberRecord& m, const Range& r) {
  // Applies no reportability check of its own; every caller wraps it in Reportable.
  if (m.minStrength < r.low) return std::string("<").append(Fixed(r.low, 1));
  if (m.minStrength > r.high) return std::string(">").append(Fixed(r.high, 1));
  return Fixed(m.minStrength, StrengthDecimals(m));
}

std::string PercentText(const MemberRecord& m) {
  int g = GradeNumber(m);
  // Example: grade 30 and estimate 33.0 give 33.0 / 30 * 100 = "110.0%". A grade outside 15..80 or
  // an estimate near zero gives "---".
  if (g < 15 || g > 80 || !StrengthsReportable(m) || m.estimatedStrength < 1e-8) return "---";
  return Fixed(m.estimatedStrength / g * 100.0, 1) + "%";
}

void PrintTable(const Document& doc, const std::vector<Range>& ranges, std::ostream& out) {
  out << "序号\t构件名称\t规程\t测区数\t碳化平均\t平均值\t标准差\t最小值\t推定值\t设计等级\t"
         "推定/设计\t碳化类别\n";
  // Lines are gathered and written in large pieces: thousands of members, a dozen fields each.
  std::string text;
  // Text is written out once it reaches 64 KiB, with the remainder written after the loop.
  constexpr std::size_t kFlushAt = 64 * 1024;
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    int cls = CarbonationClass(m);
    const char* const tab = "\t";
    text.append(std::to_string(i + 1)).append(tab).append(TerminalText(FieldUtf8(m.name))).append(tab);
    text.append(StandardName(m.standard)).append(tab).append(std::to_string(m.areaCount)).append(tab);
    text.append(m.meanCarbonation < 0 ? std::string("--") : Fixed(m.meanCarbonation, 1)).append(tab);
    text.append(Reportable(m, m.meanStrength < 0 ? std::string("---") : Fixed(m.meanStrength, StrengthDecimals(m)))).append(tab);
    text.append(Reportable(m, m.stdDev < 0 ? std::string("---") : Fixed(m.stdDev, 2))).append(tab);
    // ranges must hold one entry per member; RunEvaluate pads it to the member count before
    // calling.
    text.append(Reportable(m, MinimumText(m, ranges[i]))).append(tab);
    text.append(EstimateText(m, ranges[i])).append(tab);
    text.append(TerminalText(FieldUtf8(m.designGrade))).append(tab).append(PercentText(m)).append(tab);
    text.append(std::to_string(cls)).append("\n");
    if (text.size() >= kFlushAt) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

// The texts the table shows for a member's results: a number, or "--" (carbonation not
// measured), "---" (no value), "<10.0"/">60.0" (outside the valid range).
struct ShownResults {
  // Built once per member by Shown, so JSON and CSV decide number or marker by the same texts as
  // the table.
  std::string meanCarbonation, minStrength, meanStrength, stdDev, estimatedStrength;
};
ShownResults Shown(const MemberRecord& m, const Range& r) {
  ShownResults s;
  s.meanCarbonation = m.meanCarbonation < 0 ? std::string("--") : Fixed(m.meanCarbonation, 1);
  s.meanStrength = Reportable(m, m.meanStrength < 0 ? std::string("---") : Fixed(m.meanStrength, StrengthDecimals(m)));
  s.stdDev = Reportable(m, m.stdDev < 0 ? std::string("---") : Fixed(m.stdDev, 2));
  s.minStrength = Reportable(m, MinimumText(m, r));
  s.estimatedStrength = EstimateText(m, r);
  return s;
}

// An area's strength as a view shows it: "<L"/">U" outside the valid range.
std::string AreaStrengthText(float v, const Range& r, int decimals) {
  // Used for converted and area strengths; unlike the member results it applies no reportability
  // check.
  if (v < r.low) return std::string("<").append(Fixed(r.low, 1));
  if (v > r.high) return std::string(">").append(Fixed(r.high, 1));
  return Fixed(v, decimals);
}

bool IsShownNumber(const std::string& shown) {
  // A shown text is treated as a number unless it is empty, "--", the unreported marker, or begins
  // with '<' or '>'.
  return !shown.empty() && shown != "--" && shown != kUnreportedStrength && shown.front() != '<' &&
         shown.front() != '>';
}

// A stored value where the views show a number, null where they show a marker ("<10.0",
// "---", "--"): the stored value there is a stand-in, not a result. The shown text follows
// under NAMEText either way.
void JsonResult(std::string& out, const char* name, float stored, const std::string& shown) {
  // Example: a stored 8.2 shown as "<10.0" gives
  // ,"estimatedStrength":null,"estimatedStrengthText":"<10.0".
  out.append(",\"").append(name).append("\":").append(IsShownNumber(shown) ? FloatText(stored) : "null");
  out.append(",\"").append(name).append("Text\":").append(JsonString(shown));
}

void PrintJson(const Document& doc, const Range& docRange, const std::vector<Range>& ranges, std::ostream& out) {
  // The top-level range is the context's range as it stands after loading; a member's own range
  // may differ from it.
  out << "{\"strengthRange\":[" << FloatText(static_cast<float>(docRange.low)) << ","
      << FloatText(static_cast<float>(docRange.high)) << "],\"members\":[";
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    const Range& r = ranges[static_cast<std::size_t>(i)];
    const ShownResults shown = Shown(m, r);
    std::string text;
    // Each member is built in its own string and written whole; the comma goes before every member
    // except the first.
    text.append(i ? "," : "").append("{\"index\":").append(std::to_string(i));
    text.append(",\"name\":").append(JsonString(FieldUtf8(m.name)));
    text.append(",\"shortName\":").append(JsonString(FieldUtf8(m.shortName)));
    text.append(",\"standard\":").append(std::to_string(m.standard));
    text.append(",\"areaCount\":").append(std::to_string(m.areaCount));
    text.append(",\"pumped\":").append(std::to_string(m.pumped));
    JsonResult(text, "meanCarbonation", m.meanCarbonation, shown.meanCarbonation);
    JsonResult(text, "minStrength", m.minStrength, shown.minStrength);
    JsonResult(text, "meanStrength", m.meanStrength, shown.meanStrength);
    JsonResult(text, "stdDev", m.stdDev, shown.stdDev);
    JsonResult(text, "estimatedStrength", m.estimatedStrength, shown.estimatedStrength);
    text.append(",\"correctionMode\":").append(std::to_string(m.correctionMode));
    text.append(",\"correctionValue\":").append(FloatText(m.correctionValue));
    text.append(",\"carbonationClass\":").append(std::to_string(CarbonationClass(m))).append(",\"areas\":[");
    const int decimals = StrengthDecimals(m);
    // Only the first areaCount areas are written.
    for (int a = 0; a < m.areaCount; ++a) {
      text.append(a ? "," : "").append("{\"meanRebound\":").append(FloatText(m.meanRebound[a]));
      text.append(",\"angleCorrection\":").append(FloatText(m.angleCorrection[a]));
      text.append(",\"surfaceCorrection\":").append(FloatText(m.surfaceCorrection[a]));
      JsonResult(text, "convertedStrength", m.convertedStrength[a], AreaStrengthText(m.convertedStrength[a], r, decimals));
      text.append(",\"pumpedCorrection\":").append(FloatText(m.pumpedCorrection[a]));
      JsonResult(text, "areaStrength", m.areaStrength[a], AreaStrengthText(m.areaStrength[a], r, decimals));
      // areaCarbonation is the raw stored integer here, while CSV converts it to millimetres with
      // CarbonationMm.
      text.append(",\"areaCarbonation\":").append(std::to_string(m.areaCarbonation[a])).append("}");
    }
    text.append("]}");
    out << text;
  }
  out << "]}\n";
}

std::string CsvField(const std::string& s) {
  // Quotes only fields holding a comma, quote or newline and doubles inner quotes, e.g. A,"B"
  // becomes "A,""B""".
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// A result column: the stored value where the table shows a number, else the shown text.
std::string CsvResult(float stored, const std::string& shown) {
  // Marker texts such as "<10.0" pass through CsvField, since they are kept as text.
  return IsShownNumber(shown) ? FloatText(stored) : CsvField(shown);
}

void PrintCsv(const Document& doc, const std::vector<Range>& ranges, std::ostream& out) {
  out << "index,name,standard,areaCount,pumped,meanCarbonation,minStrength,meanStrength,stdDev,"
         "estimatedStrength,carbonationClass,area,meanRebound,angleCorrection,"
         "surfaceCorrection,convertedStrength,pumpedCorrection,areaStrength,areaCarbonation\n";
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    const Range& r = ranges[static_cast<std::size_t>(i)];
    const ShownResults shown = Shown(m, r);
    const int decimals = StrengthDecimals(m);
    std::string member = std::to_string(i) + "," + CsvField(FieldUtf8(m.name)) + "," +
                         CsvField(std::string(StandardName(m.standard))) + "," +
                         std::to_string(m.areaCount) + "," + std::to_string(m.pumped) + "," +
                         CsvResult(m.meanCarbonation, shown.meanCarbonation) + "," +
                         CsvResult(m.minStrength, shown.minStrength) + "," +
                         CsvResult(m.meanStrength, shown.meanStrength) + "," +
                         CsvResult(m.stdDev, shown.stdDev) + "," +
                         CsvResult(m.estimatedStrength, shown.estimatedStrength) + "," +
                         std::to_string(CarbonationClass(m));
    // One row per area, with the member columns repeated on each row, so a member with no areas
    // produces no row. Area carbonation is shown in millimetres with two decimals, or "--" when it
    // is negative.
    for (int a = 0; a < m.areaCount; ++a) {
      out << member << "," << a + 1 << "," << FloatText(m.meanRebound[a]) << ","
          << FloatText(m.angleCorrection[a]) << "," << FloatText(m.surfaceCorrection[a]) << ","
          << CsvResult(m.convertedStrength[a], AreaStrengthText(m.convertedStrength[a], r, decimals)) << ","
          << FloatText(m.pumpedCorrection[a]) << ","
          << CsvResult(m.areaStrength[a], AreaStrengthText(m.areaStrength[a], r, decimals)) << ","
          << (m.areaCarbonation[a] < 0 ? std::string("--") : Fixed(CarbonationMm(m.areaCarbonation[a]), 2)) << "\n";
    }
  }
}

}  // namespace

Result<std::unique_ptr<LoadedProject>> LoadEvaluated(const std::string& path,
                                                     const std::optional<std::string>& appDir,
                                                     bool ageCorrection, std::ostream& err,
                                                     bool allowRuleFaults) {
  // Age correction is fixed in the context here, so every member of the file is evaluated the same
  // way.
  auto ctx = MakeCalcContext(appDir, ageCorrection, err);
  if (!ctx) return Error{ctx.error()};
  auto project = std::make_unique<LoadedProject>();
  project->calc = *ctx;
  auto evaluate = EvaluateOnLoad(project->calc);
  LoadHooks hooks;
  // The hook appends the current range after each evaluation, so ranges grows in the order the
  // loader evaluates members, which is how ranges[i] pairs with member i. It captures project by
  // reference and is used only during ReadMemberFile.
  hooks.evaluate = [&](MemberRecord& m) {
    evaluate(m);
    project->ranges.emplace_back(project->calc.strengthLow, project->calc.strengthHigh);
  };
  // The loader reports rule-file problems through this cache, whose passFailures are examined once
  // loading is done.
  hooks.rulePass = project->calc.cache;
  // Quiet, so a load failure reaches the caller only as the one line built from the UI's last
  // message.
  StderrUi ui(/*quiet=*/true);
  if (!project->document.ReadMemberFile(path, false, ui, hooks)) {
    return Error{LoadFailureLine(path, ui.lastMessage())};
  }
  // Each missing or damaged rule file was named once on stderr; results computed without
  // rules would be zeros, so the command fails instead of passing them on.
  const auto& failures = project->calc.cache->passFailures();
  // Example: two failures give "FILE: 2 rule files missing or damaged; nothing evaluated". With
  // allowRuleFaults the project is returned and the faults are left for the caller to check.
  if (!failures.empty() && !allowRuleFaults) {
    return Error{path + ": " + std::to_string(failures.size()) +
                 (failures.size() == 1 ? " rule file" : " rule files") +
                 " missing or damaged; nothing evaluated"};
  }
  return project;
}

bool RefuseMembersWithoutRules(const std::string& path, const LoadedProject& project,
                               std::span<const int> chosen, std::ostream& err) {
  // Writes one line per fault, naming the member index, and reports only on the chosen members.
  const auto faults = FindMemberRuleFaults(project.document.members(), chosen, project.calc);
  for (const MemberRuleFault& f : faults) {
    err << path << ": member " << f.member << ": " << MemberRuleFaultText(f) << "\n";
  }
  return !faults.empty();
}

int RunEvaluate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(args, {{"--app-dir", "--write"}, {"--age-correction", "--json", "--csv", kEvenIfOpen}});
  if (!parsed) {
    err << "korvane-cli evaluate: " << parsed.error() << "\n" << kEvaluateUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kEvaluateUsage;
    return kExitOk;
  }
  // A single file is required, and --json and --csv exclude each other.
  if (parsed->positional.size() != 1 || (parsed->Has("--json") && parsed->Has("--csv"))) {
    err << kEvaluateUsage;
    return kExitUsage;
  }
  auto loaded = LoadEvaluated(parsed->positional[0], parsed->Value("--app-dir"),
                              parsed->Has("--age-correction"), err);
  if (!loaded) {
    err << loaded.error() << "\n";
    return kExitBadInput;
  }
  const Document& doc = (*loaded)->document;
  // Writing comes before printing, so a failed write ends with exit 1 and nothing printed. The
  // lock is held only inside this block and is released once the write returns.
  if (auto outPath = parsed->Value("--write")) {
    ProjectLock lock;
    if (!LockForWriting(*outPath, parsed->Has(kEvenIfOpen), lock, err)) return kExitBadInput;
    Status written = doc.WriteMemberFile(*outPath);
    if (!written) {
      err << *outPath << ": " << written.error() << "\n";
      return kExitBadInput;
    }
  }
  std::vector<Range> ranges;
  for (const auto& r : (*loaded)->ranges) ranges.push_back({r.first, r.second});
  // Members for which the hook recorded no range are padded with the context's range, so every
  // printer can index ranges by member.
  ranges.resize(static_cast<std::size_t>(doc.members().GetSize()),
                Range{(*loaded)->calc.strengthLow, (*loaded)->calc.strengthHigh});
  if (parsed->Has("--json")) {
    PrintJson(doc, {(*loaded)->calc.strengthLow, (*loaded)->calc.strengthHigh}, ranges, out);
  } else if (parsed->Has("--csv")) {
    PrintCsv(doc, ranges, out);
  } else {
    PrintTable(doc, ranges, out);
  }
  return kExitOk;
}

}  // namespace korvane::cli
