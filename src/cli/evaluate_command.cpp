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

struct Range {
  double low;
  double high;
};

// The long-age Liaoning standards state strengths with two decimals, the others with one.
int StrengthDecimals(const MemberRecord& m) { return m.standard == 3 || m.standard == 4 ? 2 : 1; }

// The digits printf's "%.*f" gives, at a fraction of its cost (one call per printed value).
std::string Fixed(double v, int decimals) {
  char buf[400];  // the longest double in fixed notation with a few decimals fits
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return "--";
  return std::string(buf, end);
}

std::string Reportable(const MemberRecord& m, std::string text) {
  return StrengthsReportable(m) ? text : std::string(kUnreportedStrength);
}

// The estimated strength as the views show it: "---" when the carbonation data do not meet
// the rules, "<L"/">U" outside the valid range.
std::string EstimateText(const MemberRecord& m, const Range& r) {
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
  if (m.minStrength < r.low) return std::string("<").append(Fixed(r.low, 1));
  if (m.minStrength > r.high) return std::string(">").append(Fixed(r.high, 1));
  return Fixed(m.minStrength, StrengthDecimals(m));
}

std::string PercentText(const MemberRecord& m) {
  int g = GradeNumber(m);
  if (g < 15 || g > 80 || !StrengthsReportable(m) || m.estimatedStrength < 1e-8) return "---";
  return Fixed(m.estimatedStrength / g * 100.0, 1) + "%";
}

void PrintTable(const Document& doc, const std::vector<Range>& ranges, std::ostream& out) {
  out << "序号\t构件名称\t规程\t测区数\t碳化平均\t平均值\t标准差\t最小值\t推定值\t设计等级\t"
         "推定/设计\t碳化类别\n";
  // Lines are gathered and written in large pieces: thousands of members, a dozen fields each.
  std::string text;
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

void PrintJson(const Document& doc, const Range& docRange, std::ostream& out) {
  out << "{\"strengthRange\":[" << FloatText(static_cast<float>(docRange.low)) << ","
      << FloatText(static_cast<float>(docRange.high)) << "],\"members\":[";
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    out << (i ? "," : "") << "{\"index\":" << i << ",\"name\":" << JsonString(FieldUtf8(m.name))
        << ",\"shortName\":" << JsonString(FieldUtf8(m.shortName))
        << ",\"standard\":" << static_cast<int>(m.standard)
        << ",\"areaCount\":" << static_cast<int>(m.areaCount)
        << ",\"pumped\":" << static_cast<int>(m.pumped)
        << ",\"meanCarbonation\":" << FloatText(m.meanCarbonation)
        << ",\"minStrength\":" << FloatText(m.minStrength)
        << ",\"meanStrength\":" << FloatText(m.meanStrength)
        << ",\"stdDev\":" << FloatText(m.stdDev)
        << ",\"estimatedStrength\":" << FloatText(m.estimatedStrength)
        << ",\"correctionMode\":" << static_cast<int>(m.correctionMode)
        << ",\"correctionValue\":" << FloatText(m.correctionValue)
        << ",\"carbonationClass\":" << CarbonationClass(m) << ",\"areas\":[";
    for (int a = 0; a < m.areaCount; ++a) {
      out << (a ? "," : "") << "{\"meanRebound\":" << FloatText(m.meanRebound[a])
          << ",\"angleCorrection\":" << FloatText(m.angleCorrection[a])
          << ",\"surfaceCorrection\":" << FloatText(m.surfaceCorrection[a])
          << ",\"convertedStrength\":" << FloatText(m.convertedStrength[a])
          << ",\"pumpedCorrection\":" << FloatText(m.pumpedCorrection[a])
          << ",\"areaStrength\":" << FloatText(m.areaStrength[a])
          << ",\"areaCarbonation\":" << static_cast<int>(m.areaCarbonation[a]) << "}";
    }
    out << "]}";
  }
  out << "]}\n";
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

void PrintCsv(const Document& doc, std::ostream& out) {
  out << "index,name,standard,areaCount,pumped,meanCarbonation,minStrength,meanStrength,stdDev,"
         "estimatedStrength,carbonationClass,area,meanRebound,angleCorrection,"
         "surfaceCorrection,convertedStrength,pumpedCorrection,areaStrength,areaCarbonation\n";
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    std::string member = std::to_string(i) + "," + CsvField(FieldUtf8(m.name)) + "," +
                         CsvField(std::string(StandardName(m.standard))) + "," +
                         std::to_string(m.areaCount) + "," + std::to_string(m.pumped) + "," +
                         FloatText(m.meanCarbonation) + "," + FloatText(m.minStrength) + "," +
                         FloatText(m.meanStrength) + "," + FloatText(m.stdDev) + "," +
                         FloatText(m.estimatedStrength) + "," +
                         std::to_string(CarbonationClass(m));
    for (int a = 0; a < m.areaCount; ++a) {
      out << member << "," << a + 1 << "," << FloatText(m.meanRebound[a]) << ","
          << FloatText(m.angleCorrection[a]) << "," << FloatText(m.surfaceCorrection[a]) << ","
          << FloatText(m.convertedStrength[a]) << "," << FloatText(m.pumpedCorrection[a]) << ","
          << FloatText(m.areaStrength[a]) << "," << CarbonationMm(m.areaCarbonation[a]) << "\n";
    }
  }
}

}  // namespace

Result<std::unique_ptr<LoadedProject>> LoadEvaluated(const std::string& path,
                                                     const std::optional<std::string>& appDir,
                                                     bool ageCorrection, std::ostream& err,
                                                     bool allowRuleFaults) {
  auto ctx = MakeCalcContext(appDir, ageCorrection, err);
  if (!ctx) return Error{ctx.error()};
  auto project = std::make_unique<LoadedProject>();
  project->calc = *ctx;
  auto evaluate = EvaluateOnLoad(project->calc);
  LoadHooks hooks;
  hooks.evaluate = [&](MemberRecord& m) {
    evaluate(m);
    project->ranges.emplace_back(project->calc.strengthLow, project->calc.strengthHigh);
  };
  hooks.rulePass = project->calc.cache;
  StderrUi ui(/*quiet=*/true);
  if (!project->document.ReadMemberFile(path, false, ui, hooks)) {
    return Error{LoadFailureLine(path, ui.lastMessage())};
  }
  // Each missing or damaged rule file was named once on stderr; results computed without
  // rules would be zeros, so the command fails instead of passing them on.
  const auto& failures = project->calc.cache->passFailures();
  if (!failures.empty() && !allowRuleFaults) {
    return Error{path + ": " + std::to_string(failures.size()) +
                 (failures.size() == 1 ? " rule file" : " rule files") +
                 " missing or damaged; nothing evaluated"};
  }
  return project;
}

bool RefuseMembersWithoutRules(const std::string& path, const LoadedProject& project,
                               std::span<const int> chosen, std::ostream& err) {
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
  if (auto outPath = parsed->Value("--write")) {
    ProjectLock lock;
    if (!LockForWriting(*outPath, parsed->Has(kEvenIfOpen), lock, err)) return kExitBadInput;
    Status written = doc.WriteMemberFile(*outPath);
    if (!written) {
      err << *outPath << ": " << written.error() << "\n";
      return kExitBadInput;
    }
  }
  if (parsed->Has("--json")) {
    PrintJson(doc, {(*loaded)->calc.strengthLow, (*loaded)->calc.strengthHigh}, out);
  } else if (parsed->Has("--csv")) {
    PrintCsv(doc, out);
  } else {
    std::vector<Range> ranges;
    for (const auto& r : (*loaded)->ranges) ranges.push_back({r.first, r.second});
    PrintTable(doc, ranges, out);
  }
  return kExitOk;
}

}  // namespace korvane::cli
