/*
 * Gathers, from the rule tables of a member's standard, what the member panel needs to show: the
 * strength range that AcquireRules leaves in the context, and whether the pumped table holds any
 * nonzero correction.
 */
#include "ui/member_rules_info.h"

#include <cmath>

#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"

namespace korvane {

int ShownStandard(const MemberRecord& m) {
  // A standard outside the catalogue falls back to kDefaultStandard.
  return m.standard >= 0 && m.standard < kStandardCount ? m.standard : kDefaultStandard;
}

MemberRulesInfo LoadMemberRulesInfo(const MemberRecord& m, CalcContext& ctx) {
  uint8_t pumped = m.pumped;
  auto tables = AcquireRules(ShownStandard(m), pumped, m.surface, ctx);
  MemberRulesInfo info;
  info.strengthLow = ctx.strengthLow;
  info.strengthHigh = ctx.strengthHigh;
  const PumpedTable& t4 = tables->pumped;
  // The scan stops at the first nonzero cell. Each row stops at the first column Holds rejects,
  // and values below 0.00001 in magnitude count as zero.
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

}  // namespace korvane
