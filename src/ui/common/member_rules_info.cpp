/*
 * Reduces a member's rule tables to what the panes display. That means the strength range left in
 * the calc context, whether the pumped table has any nonzero cell, and, when loading failed, the
 * file's name and fault. RuleFaultText turns those into a message, and PumpedApplies combines the
 * table finding with fixed standard numbers.
 */
#include "ui/common/member_rules_info.h"

#include <cmath>

#include "calc/rule_file_status.h"
#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"
#include "document/member_choices.h"

namespace korvane {

int ShownStandard(const MemberRecord& m) { return SelectableStandard(m.standard); }

MemberRulesInfo LoadMemberRulesInfo(const MemberRecord& m, CalcContext& ctx) {
  // The pumped flag is a local copy, so the loader can change it without touching the member.
  uint8_t pumped = m.pumped;
  Status loaded;
  auto tables = AcquireRules(ShownStandard(m), pumped, m.surface, ctx, &loaded);
  MemberRulesInfo info;
  if (!loaded) {
    // Said in the user's words: which file, and whether it is missing or damaged.
    const RuleFileStatus file =
        CheckRuleFile(ctx, RuleFileName(ShownStandard(m), pumped, m.surface));
    info.faultyFile = file.name;
    // A damaged file gives its reason and a missing one an empty fault, which RuleFaultText reads
    // as missing. Any other failure gives the load error.
    info.fault = file.state == RuleFileState::Damaged ? file.reason
                 : file.state == RuleFileState::Missing ? std::string()
                                                        : loaded.error();
  }
  // The strength range is read from ctx after AcquireRules has run.
  info.strengthLow = ctx.strengthLow;
  info.strengthHigh = ctx.strengthHigh;
  const PumpedTable& t4 = tables->pumped;
  // Rows run from 1 to lastRow and columns from 1. A row stops at the first column that Holds
  // rejects, and the whole scan stops at the first cell whose size is at least 0.00001.
  for (int row = 1; row <= t4.lastRow && !info.hasPumpedCorrection; ++row) {
    for (int column = 1; column < t4.columns; ++column) {
      if (!PumpedTable::Holds(row, column)) break;
      if (std::fabs(t4.cell(row, column)) >= 0.00001f) {
        info.hasPumpedCorrection = true;
        break;
      }
    }
  }
  return info;
}

std::string RuleFaultText(const MemberRulesInfo& info) {
  if (info.faultyFile.empty()) return {};
  return RuleFaultText(info.faultyFile, info.fault);
}

std::string RuleFaultText(const std::string& file, const std::string& fault) {
  // An empty fault means the file is missing rather than damaged.
  if (fault.empty()) return "缺少规程文件 " + file;
  return "规程文件 " + file + " 损坏：" + fault;
}

bool PumpedApplies(int standard, const MemberRulesInfo& rules) {
  // Standards 1, 5 and 12 always offer pumping. Any other standard offers it only when its table
  // holds a correction.
  return standard == 1 || standard == 5 || standard == 12 || rules.hasPumpedCorrection;
}

}  // namespace korvane
