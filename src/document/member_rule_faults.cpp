/*
 * Finds the chosen members whose rule files are missing or damaged and lets the user decide
 * whether to go on without them. Each member with readings maps to a rule file by its standard,
 * pumping and surface, and a RuleFileHealth cache checks each file once. The question lists up to
 * eight faults and counts the rest. It refuses outright when every chosen member is faulty and
 * otherwise returns the chosen list without the faulty members.
 */
#include "document/member_rule_faults.h"

#include <algorithm>

#include "calc/standards_catalogue.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

// More names than this make the question taller than a screen: the rest are counted.
constexpr std::size_t kNamedFaults = 8;

}  // namespace

std::vector<MemberRuleFault> FindMemberRuleFaults(const MemberList& members,
                                                  std::span<const int> chosen,
                                                  const CalcContext& ctx) {
  std::vector<MemberRuleFault> faults;
  RuleFileHealth health;  // each file is looked at once, however many members load it
  for (int i : chosen) {
    // Indexes outside the list are skipped silently, not reported.
    if (i < 0 || i >= members.GetSize()) continue;
    const MemberRecord& m = members.ElementAt(i);
    // Without readings nothing is computed from the rules: a blank record form prints as is.
    if (!HasReadings(m)) continue;
    // A standard outside the catalogue is checked against the default standard's file.
    const int standard = m.standard >= 0 && m.standard < kStandardCount ? m.standard : kDefaultStandard;
    const RuleFileStatus& file =
        health.Check(ctx, MemberRuleFileName(standard, m.pumped, m.surface));
    // Only a present file passes; every other state is a fault.
    if (file.state == RuleFileState::Present) continue;
    faults.push_back({i, FieldUtf8(m.name), file});
  }
  return faults;
}

std::string MemberRuleFaultText(const MemberRuleFault& fault) {
  const std::string member = "构件“" + fault.name + "”";
  // A damaged file is reported with the reason the check gave; any other fault is reported as
  // missing.
  if (fault.file.state == RuleFileState::Damaged) {
    return member + "的规程文件 " + fault.file.name + " 损坏：" + fault.file.reason;
  }
  return member + "缺少规程文件 " + fault.file.name;
}

std::optional<std::vector<int>> LeaveOutMembersWithoutRules(std::vector<int> chosen,
                                                            const MemberList& members,
                                                            const CalcContext& ctx, UiPort& ui) {
  const std::vector<MemberRuleFault> faults = FindMemberRuleFaults(members, chosen, ctx);
  if (faults.empty()) return chosen;
  std::string list;
  for (std::size_t k = 0; k < faults.size() && k < kNamedFaults; ++k) {
    list += MemberRuleFaultText(faults[k]) + "\n";
  }
  if (faults.size() > kNamedFaults) {
    list += "另有 " + std::to_string(faults.size() - kNamedFaults) + " 个构件缺少可用的规程文件\n";
  }
  // When every chosen member is faulty nothing is left to go on with, so only OK is offered and
  // the caller gets nothing.
  if (faults.size() == chosen.size()) {
    ui.ShowMessage(list + "所选构件都没有可用的规程文件，无法继续。", kDefaultCaption, MsgButtons::Ok,
                   MsgIcon::Warning);
    return std::nullopt;
  }
  // The default answer is No, so dismissing the question drops no members and cancels.
  const MsgAnswer answer =
      ui.ShowMessage(list + "这些构件的结果无法计算。是否不含这些构件继续？", kDefaultCaption,
                     MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No);
  if (answer != MsgAnswer::Yes) return std::nullopt;
  // Each chosen index that appears among the faults is removed; the rest keep their order.
  std::erase_if(chosen, [&](int i) {
    return std::any_of(faults.begin(), faults.end(),
                       [i](const MemberRuleFault& f) { return f.member == i; });
  });
  return chosen;
}

}  // namespace korvane
