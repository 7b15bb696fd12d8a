/*
 * Runs the batch command. It parses the options, loads and evaluates one .KVRA file, and takes
 * member indexes from the --members ranges or from --all. It then computes the batch statistics
 * and the estimate for the chosen basis, confidence and quantile. Output is labeled text lines or
 * one JSON object. Values the statistics cannot give print as -- or --- in text, and as null or
 * the string "--" in JSON. Usage errors return kExitUsage; a bad file, bad member list or empty
 * batch returns kExitBadInput.
 */
#include <algorithm>
#include <cstdio>
#include <sstream>

#include "calc/batch_evaluation.h"
#include "cli/cli.h"
#include "cli/float_text.h"
#include "cli/json_text.h"
#include "cli/member_list_option.h"
#include "cli/options.h"
#include "records/member_ranges.h"

namespace korvane::cli {
namespace {

// Printed after a parse error and in full for --help. The ranges it lists match the highs in the
// choices table below.
constexpr const char* kBatchUsage =
    "usage: korvane-cli batch FILE.KVRA (--members 0-499,600 | --all) [--basis 0|1|2]\n"
    "                         [--confidence 0|1|2] [--quantile 0|1] [--app-dir DIR] [--json]\n"
    "Evaluates the chosen members (indexes from 0) as one inspection batch, as the batch panel\n"
    "does: basis 0 JGJ/T 23-2011 (estimated strength), 1 GB/T 50344-2004, 2 GB/T 50784-2013\n"
    "(upper and lower limit); confidence 0 \"0.9\", 1 \"0.85\", 2 \"0.8\"; quantile 0 \"0.5\",\n"
    "1 \"0.05\". A rejected value prints as \"--\"; a batch with an area outside the curve's\n"
    "range has no mean, deviation or estimate (\"---\"; null in --json) and says why.\n";

std::string Fixed(double v, int decimals) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// Text form of a batch value: rejected prints "--", out of range prints "---", and any other state
// prints the number with one decimal.
std::string ValueText(const BatchValue& v) {
  switch (v.state) {
    case BatchValue::State::Rejected: return "--";
    case BatchValue::State::OutOfRange: return "---";
    default: return Fixed(v.value, 1);
  }
}

// Rejected stays a JSON string, so readers can tell it apart from the null of a value that was not
// computed or is out of range.
std::string ValueJson(const BatchValue& v) {
  switch (v.state) {
    case BatchValue::State::NotComputed: return "null";
    case BatchValue::State::OutOfRange: return "null";
    case BatchValue::State::Rejected: return "\"--\"";
    case BatchValue::State::Value: return DoubleText(v.value);
  }
  return "null";
}

// An undefined mean or deviation (out of range, a single area): null, as the text's "---".
std::string DefinedJson(double v, bool defined) { return defined ? DoubleText(v) : "null"; }

// The minimum and maximum: numbers, or the range text ("<10.0") when an area is outside.
std::string ExtremeJson(const std::string& shown, double v) {
  // Decides on the shown text, not the number: an extreme marked with < or > lies outside the
  // curve's range, so JSON carries that text instead of its number.
  return shown.front() == '<' || shown.front() == '>' ? JsonString(shown) : DoubleText(v);
}

}  // namespace

Result<std::vector<int>> ParseMemberList(const std::string& text, int memberCount) {
  return ParseMemberRanges(text, memberCount);
}

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  auto parsed = ParseOptions(
      args, {{"--members", "--basis", "--confidence", "--quantile", "--app-dir"}, {"--all", "--json"}});
  if (!parsed) {
    err << "korvane-cli batch: " << parsed.error() << "\n" << kBatchUsage;
    return kExitUsage;
  }
  if (parsed->help) {
    out << kBatchUsage;
    return kExitOk;
  }
  bool all = parsed->Has("--all");
  auto memberText = parsed->Value("--members");
  // Exactly one of --members and --all is allowed. Giving both or neither makes the comparison
  // true and is a usage error, and so is any count of files other than one.
  if (parsed->positional.size() != 1 || all == memberText.has_value()) {
    err << "korvane-cli batch: give FILE.KVRA and either --members or --all\n" << kBatchUsage;
    return kExitUsage;
  }
  BatchSettings settings;
  // Each entry maps an option to the setting it fills and its highest accepted value; the lowest
  // is 0. So --quantile 2 is refused, while --confidence 2 sets settings.confidence to 2.
  struct Choice {
    const char* option;
    int* target;
    long high;
  } choices[] = {{"--basis", &settings.basis, 2},
                 {"--confidence", &settings.confidence, 2},
                 {"--quantile", &settings.quantile, 1}};
  for (const auto& c : choices) {
    if (auto v = parsed->Value(c.option)) {
      auto n = ParseIntOption(c.option, *v, 0, c.high);
      if (!n) {
        err << "korvane-cli batch: " << n.error() << "\n";
        return kExitUsage;
      }
      *c.target = static_cast<int>(*n);
    }
  }

  const std::string& path = parsed->positional[0];
  auto loaded = LoadEvaluated(path, parsed->Value("--app-dir"), false, err);
  if (!loaded) {
    err << loaded.error() << "\n";
    return kExitBadInput;
  }
  const MemberList& members = (*loaded)->document.members();
  std::vector<int> ticked;
  if (all) {
    for (int i = 0; i < members.GetSize(); ++i) ticked.push_back(i);
  } else {
    auto list = ParseMemberList(*memberText, members.GetSize());
    if (!list) {
      err << path << ": " << list.error() << "\n";
      return kExitBadInput;
    }
    ticked = *list;
  }

  // Views the list's records as one contiguous span, and the ticked indexes select from it.
  std::span<const MemberRecord> records(members.data(), static_cast<std::size_t>(members.GetSize()));
  auto stats = BatchStatistics(records, ticked);
  // An empty result means the selection forms no batch, which is reported as bad input.
  if (!stats) {
    err << path << ": the chosen members give no batch\n";
    return kExitBadInput;
  }
  BatchEstimateResult estimate = BatchEstimate(*stats, settings);

  // Mean and deviation are shown only when no area is outside the curve's range. The deviation
  // must also be non-negative, otherwise it prints as --- or null.
  const bool inRange = !stats->OutOfRange();
  const std::string reason = BatchRejectionReason(*stats, settings);
  const std::string minimum = BatchMinimumText(*stats);
  const std::string maximum = BatchMaximumText(*stats);
  if (parsed->Has("--json")) {
    out << "{\"areaCount\":" << stats->areaCount << ",\"coreCount\":" << stats->coreCount
        << ",\"correction\":" << DoubleText(stats->correction)
        << ",\"min\":" << ExtremeJson(minimum, stats->minimum)
        << ",\"max\":" << ExtremeJson(maximum, stats->maximum)
        << ",\"mean\":" << DefinedJson(stats->mean, inRange)
        << ",\"stdDev\":" << DefinedJson(stats->stdDev, inRange && stats->stdDev >= 0.0)
        << ",\"belowRange\":" << stats->belowRange << ",\"aboveRange\":" << stats->aboveRange
        << ",\"estimated\":" << ValueJson(estimate.estimated)
        << ",\"upper\":" << ValueJson(estimate.upper) << ",\"lower\":" << ValueJson(estimate.lower)
        << ",\"reason\":" << (reason.empty() ? std::string("null") : JsonString(reason)) << "}\n";
    return kExitOk;
  }
  // correctionMode 1 labels the correction as a coefficient; any other mode labels it as an
  // amount.
  out << "测区数: " << stats->areaCount << "\n"
      << "芯样数: " << stats->coreCount << "\n"
      << (stats->correctionMode == 1 ? "修正系数: " : "修正量: ") << Fixed(stats->correction, 2) << "\n"
      << "最小值: " << minimum << "\n"
      << "最大值: " << maximum << "\n"
      << "平均值: " << (inRange ? Fixed(stats->mean, 1) : "---") << "\n"
      << "标准差: " << (inRange && stats->stdDev >= 0.0 ? Fixed(stats->stdDev, 2) : "---") << "\n";
  // Basis 0 reports a single estimated value; the other bases report an upper and a lower limit
  // instead.
  if (settings.basis == 0) {
    out << "推定值: " << ValueText(estimate.estimated) << "\n";
  } else {
    out << "上限值: " << ValueText(estimate.upper) << "\n"
        << "下限值: " << ValueText(estimate.lower) << "\n";
  }
  // The rejection reason is only informative: the exit status stays kExitOk.
  if (!reason.empty()) out << reason << "\n";
  return kExitOk;
}

}  // namespace korvane::cli
