#pragma once
// What the panes need from a member's rule file for display: the valid strength range and
// whether the rules carry a pumped-concrete correction.

#include <string>

#include "calc/calc_context.h"
#include "records/member_record.h"

namespace korvane {

struct MemberRulesInfo {
  double strengthLow = 10.0;
  double strengthHigh = 60.0;
  bool hasPumpedCorrection = false;  // some T4 data cell is at least 0.00001 in size
  // When the rule file could not be used: its name ("Info/...") and what is wrong with it.
  std::string faultyFile;
  std::string fault;
};

// "缺少规程文件 Info/辽宁规程.CALC" or "规程文件 Info/... 损坏：reason"; empty when the file loaded.
std::string RuleFaultText(const MemberRulesInfo& info);
// The same for a rule file ("Info/...") and what is wrong with it (empty: it is missing).
std::string RuleFaultText(const std::string& file, const std::string& fault);

// 泵送 is offered for the standards with a pumped conversion of their own and where the
// rule file holds pumped corrections.
bool PumpedApplies(int standard, const MemberRulesInfo& rules);

// Loads the rules of the member's standard for its pumped flag and tested surface (the
// member itself is not changed, though the loader may clear a pumped flag on its copy).
MemberRulesInfo LoadMemberRulesInfo(const MemberRecord& m, CalcContext& ctx);

// The member's standard as the panes treat it: outside 0..28 it is the default, 5.
int ShownStandard(const MemberRecord& m);

}  // namespace korvane
