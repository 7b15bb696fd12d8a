/*
 * Reports, per calculation standard, which conversion each member setup uses and whether the rule
 * files it needs are present, damaged or missing. Setups are the pumped and non-pumped kinds times
 * three tested surfaces, with the pumped kind dropped when the standard clears it. Group merges
 * setups that share a conversion text or a rule-file name and labels each group by what sets it
 * apart. RuleFileHealth caches CheckRuleFile's result until the file's path, size or modification
 * time changes.
 */
#include "calc/rule_file_status.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "calc/rule_file_reader.h"
#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"

namespace korvane {
namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

// One way a member of a standard can be set up: pumped or not, tested surface.
struct Variant {
  int pumped;
  int surface;
};

constexpr const char* kSurfaceNames[] = {"侧面", "表面", "底面"};

std::vector<Variant> VariantsOf(const StandardInfo& info) {
  std::vector<Variant> out;
  for (int pumped : {0, 1}) {
    // A standard that clears pumped has only the three non-pumped setups.
    if (pumped == 1 && info.clearsPumped) continue;
    for (int surface = 0; surface < 3; ++surface) out.push_back({pumped, surface});
  }
  return out;
}

// Groups the variants by a key, in the order first met; each group is labelled with what
// tells it apart ("泵送", "非泵送·表面、非泵送·底面"), empty when every variant shares the key.
template <class KeyOf>
std::vector<std::pair<std::string, std::string>> Group(const std::vector<Variant>& variants,
                                                       KeyOf keyOf) {
  // Only pairs with different keys count: byPumped is set when two such setups differ only in
  // pumped, bySurface when they differ only in surface.
  bool byPumped = false, bySurface = false;
  for (const Variant& a : variants) {
    for (const Variant& b : variants) {
      if (keyOf(a) == keyOf(b)) continue;
      if (a.surface == b.surface && a.pumped != b.pumped) byPumped = true;
      if (a.pumped == b.pumped && a.surface != b.surface) bySurface = true;
    }
  }
  // Groups keep first-met order; a linear search suffices for the six setups VariantsOf gives at
  // most.
  std::vector<std::pair<std::string, std::vector<Variant>>> groups;
  for (const Variant& v : variants) {
    const std::string key = keyOf(v);
    auto it = std::find_if(groups.begin(), groups.end(),
                           [&](const auto& g) { return g.first == key; });
    if (it == groups.end()) {
      groups.push_back({key, {v}});
    } else {
      it->second.push_back(v);
    }
  }
  // For example, if non-pumped surfaces 1 and 2 share one key and every other setup another, both
  // flags are set: the first group is labelled 非泵送·侧面、泵送 (pumped covers all three surfaces) and
  // the second 非泵送·表面、非泵送·底面.
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, members] : groups) {
    std::string label;
    auto add = [&](const std::string& part) { label += (label.empty() ? "" : "、") + part; };
    for (int pumped : {0, 1}) {
      // Without a pumped label both kinds of member share one list of surfaces.
      if (!byPumped && pumped == 1) break;
      std::vector<int> surfaces;
      for (const Variant& v : members) {
        if ((v.pumped == pumped || !byPumped) &&
            std::find(surfaces.begin(), surfaces.end(), v.surface) == surfaces.end()) {
          surfaces.push_back(v.surface);
        }
      }
      if (surfaces.empty()) continue;
      const std::string p = byPumped ? (pumped ? "泵送" : "非泵送") : "";
      // A kind with all three surfaces, or any kind when surfaces never split the keys, is
      // labelled by kind alone; with no pumped label either, nothing is added and the label stays
      // empty.
      if (!bySurface || surfaces.size() == 3) {
        if (!p.empty()) add(p);
        continue;
      }
      for (int surface : surfaces) add(p + (p.empty() ? "" : "·") + kSurfaceNames[surface]);
    }
    out.emplace_back(key, label);
  }
  return out;
}

}  // namespace

// True also when there are no files.
bool StandardStatus::Ready() const {
  return std::all_of(files.begin(), files.end(),
                     [](const RuleFileStatus& f) { return f.state == RuleFileState::Present; });
}

const char* RuleFileStateText(RuleFileState state) {
  switch (state) {
    case RuleFileState::Present: return "存在";
    case RuleFileState::Missing: return "缺少";
    case RuleFileState::Damaged: return "损坏";
  }
  return "";
}

std::string RuleFileStatusText(const RuleFileStatus& status) {
  std::string text = RuleFileStateText(status.state);
  // A missing file has no folder to report.
  if (status.state == RuleFileState::Missing) return text;
  text += status.inDataFolder ? "（用户文件夹）" : "（应用程序文件夹）";
  if (status.state == RuleFileState::Damaged) text += "：" + status.reason;
  return text;
}

RuleFileStatus CheckRuleFile(const CalcContext& ctx, const std::string& name) {
  RuleFileStatus status;
  status.name = name;
  status.path = FindRuleFile(ctx, name);
  const std::vector<std::string> folders = RuleFileFolders(ctx);
  // Only with more than one folder can a path be told apart as the user's; the test is a prefix
  // match on the first folder.
  status.inDataFolder = folders.size() > 1 && status.path.rfind(folders.front(), 0) == 0;
  struct stat st {};
  // Only a missing entry counts as Missing; any other stat failure goes on to the reader and ends
  // as Damaged with its error.
  if (::stat(status.path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    status.state = RuleFileState::Missing;
    return status;
  }
  auto tables = std::make_unique<RuleTables>();
  Status read = ReadRuleFile(status.path, *tables);
  if (read) {
    status.state = RuleFileState::Present;
    return status;
  }
  status.state = RuleFileState::Damaged;
  // The reader's error is "<path>: damaged: <reason>" or "<path>: <system error>".
  std::string reason = read.error();
  // The path prefix is stripped first, then the damaged prefix, leaving just the reason.
  for (const std::string& prefix : {status.path + ": ", std::string("damaged: ")}) {
    if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
  }
  status.reason = reason;
  return status;
}

std::string MemberRuleFileName(int standard, int pumped, int surface) {
  const StandardInfo* info = FindStandard(standard);
  // A standard that clears pumped shares the non-pumped rule file.
  if (info && info->clearsPumped) pumped = 0;
  return RuleFileName(standard, pumped, surface);
}

const RuleFileStatus& RuleFileHealth::Check(const CalcContext& ctx, const std::string& name) {
  const std::string path = FindRuleFile(ctx, name);
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // operator[] creates an empty entry on first use; its empty status name forces a check.
  Entry& e = entries_[name];
  // A missing file gets size -1, so a file appearing or vanishing always differs from the cached
  // state.
  const long long size = exists ? static_cast<long long>(st.st_size) : -1;
  const long long mtime = exists ? static_cast<long long>(st.st_mtim.tv_sec) : 0;
  const long long mtimeNs = exists ? static_cast<long long>(st.st_mtim.tv_nsec) : 0;
  // The path is compared too, since the loader may resolve the name to another folder's file
  // between calls.
  if (e.status.name.empty() || e.status.path != path || e.size != size || e.mtime != mtime ||
      e.mtimeNs != mtimeNs) {
    e.status = CheckRuleFile(ctx, name);
    e.size = size;
    e.mtime = mtime;
    e.mtimeNs = mtimeNs;
  }
  return e.status;
}

std::string DescribeConversion(const ConversionCase& c) {
  using M = ConversionMethod;
  std::string text;
  switch (c.method) {
    case M::None: return "无换算（强度为 0）";
    case M::RuleFileTable: text = "规程文件换算表"; break;
    case M::NationalTable: text = "全国规程附录换算表（泵送 B、非泵送 A）"; break;
    case M::NationalTableNotPumped: text = "全国规程附录 A 换算表"; break;
    case M::Power:
      text = "f = " + Number(c.a) + "·R^" + Number(c.b) + "·10^(" + Number(c.c) + "·d)";
      break;
    case M::FujianCrushed:
      text = "f = 0.013187·R^2.189·10^(-0.2433·(1-1.3241^-d))";
      break;
    case M::YunnanQuadratic:
      text = "f = (0.0022·R²+1.506·R-16)·10^(-0.0173·d)";
      break;
  }
  // Rounding decimals are shown only for formula methods; None has already returned.
  if (c.method != M::RuleFileTable && c.method != M::NationalTable &&
      c.method != M::NationalTableNotPumped) {
    text += "，保留 " + std::to_string(c.decimals) + " 位小数";
  }
  if (c.qingdaoAdjustment) text += "，10~15 与 50~60 MPa 区间调整";
  if (c.depthCap > 0.0) text += "，碳化深度上限 " + Number(c.depthCap) + " mm";
  return text;
}

std::vector<StandardStatus> ListStandardStatus(const CalcContext& ctx) {
  std::vector<StandardStatus> out;
  for (int index = 0; index < kStandardCount; ++index) {
    const StandardInfo& info = *FindStandard(index);
    StandardStatus s;
    s.index = index;
    s.shortName = std::string(info.shortName);
    s.number = std::string(info.number);
    s.rangeLow = info.rangeLow;
    s.rangeHigh = info.rangeHigh;
    const std::vector<Variant> variants = VariantsOf(info);

    auto conversionOf = [&](const Variant& v) -> const ConversionCase& {
      return FindConversionCase(index, v.pumped != 0, v.surface, false);
    };
    for (const auto& [text, usedBy] :
         Group(variants, [&](const Variant& v) { return DescribeConversion(conversionOf(v)); })) {
      s.conversions.push_back({usedBy, text});
    }
    // The depth cap shown is the largest over all setups.
    for (const Variant& v : variants) s.depthCap = std::max(s.depthCap, conversionOf(v).depthCap);
    // Table mode is queried with the non-pumped, first-surface setup and listed only when it uses
    // the national table.
    const ConversionCase& tableMode = FindConversionCase(index, false, 0, true);
    if (tableMode.method == ConversionMethod::NationalTable) {
      s.conversions.push_back({"查表", DescribeConversion(tableMode)});
    }

    // Rule files are grouped by name, so a file shared by several setups is checked once and
    // labelled with all of them.
    for (const auto& [name, usedBy] : Group(variants, [&](const Variant& v) {
           return RuleFileName(index, v.pumped, v.surface);
         })) {
      RuleFileStatus file = CheckRuleFile(ctx, name);
      file.usedBy = usedBy;
      s.files.push_back(std::move(file));
    }
    out.push_back(std::move(s));
  }
  return out;
}

}  // namespace korvane
