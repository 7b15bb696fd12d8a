#pragma once
// Only the members being printed or reported need their rule files: which of the chosen ones
// lack theirs (missing or damaged), in words that name the member and the file, and the
// window's offer to leave such members out.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "calc/calc_context.h"
#include "calc/rule_file_status.h"
#include "document/ui_port.h"
#include "records/member_list.h"

namespace korvane {

struct MemberRuleFault {
  int member = 0;         // index in the member list
  std::string name;       // the member's name, UTF-8
  RuleFileStatus file;    // the rule file it loads, missing or damaged
};

// The chosen members (indexes) with readings whose rule file cannot be used, in the order given.
std::vector<MemberRuleFault> FindMemberRuleFaults(const MemberList& members,
                                                  std::span<const int> chosen,
                                                  const CalcContext& ctx);

// "构件“梁7”缺少规程文件 Info/辽宁规程.CALC" or "构件“梁7”的规程文件 Info/... 损坏：reason".
std::string MemberRuleFaultText(const MemberRuleFault& fault);

// Asks, when chosen members lack their rule files, whether to go on without them (Yes) or
// not at all (No). The chosen members that remain; nothing when the user declines or when
// no chosen member has its rules (said in a message).
std::optional<std::vector<int>> LeaveOutMembersWithoutRules(std::vector<int> chosen,
                                                            const MemberList& members,
                                                            const CalcContext& ctx, UiPort& ui);

}  // namespace korvane
