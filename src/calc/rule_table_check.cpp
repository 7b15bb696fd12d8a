/*
 * Validates a rule table's numbers through a TableView, so the same checks serve tables read from
 * a file and tables read from CSV. CheckTableNumbers walks every cell in row order and stops at
 * the first non-finite cell or the first header depth, key or value out of bounds. It then
 * requires the keys in column 0 of the data rows to rise by one equal step. RuleTableName supplies
 * each kind's display name for fault messages.
 */
#include "calc/rule_table_check.h"

#include <cmath>
#include <cstdio>

namespace korvane {
namespace {

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool HasDepthHeader(RuleTableKind kind) {
  return kind == RuleTableKind::Conversion || kind == RuleTableKind::Pumped;
}

double MaxKey(RuleTableKind kind) {
  return kind == RuleTableKind::Pumped ? kMaxRuleKeyStrength : kMaxRuleKeyRebound;
}

// Steps of float keys read from a file differ by rounding only; this is far below any step
// a table can use (a tenth) and far above float noise at these magnitudes.
constexpr double kStepTolerance = 1e-3;

}  // namespace

const char* RuleTableName(RuleTableKind kind) {
  switch (kind) {
    case RuleTableKind::Conversion: return "T1 换算表";
    case RuleTableKind::Angle: return "T2 角度修正表";
    case RuleTableKind::Surface: return "T3 浇筑面修正表";
    case RuleTableKind::Pumped: return "T4 泵送修正表";
  }
  return "表";
}

std::optional<TableFault> CheckTableNumbers(const TableView& view, RuleTableKind kind) {
  for (int r = 0; r < view.rows; ++r) {
    for (int c = 0; c < view.columns; ++c) {
      const double v = view.at(r, c);
      if (!std::isfinite(v)) return TableFault{r, c, "不是有限数"};
      if (r == 0 && c == 0) continue;  // unused corner
      // Only the conversion and pumped tables hold carbonation depths in row 0, bounded to 0 ..
      // kMaxRuleDepth. An angle or surface header cell matches none of the branches, so only its
      // finiteness is checked.
      if (r == 0 && HasDepthHeader(kind)) {
        if (v < 0.0 || v > kMaxRuleDepth) {
          return TableFault{r, c, "碳化深度 " + Num(v) + " 不在 0～" +
                                      Num(kMaxRuleDepth) + " mm 之内"};
        }
      } else if (r > 0 && c == 0) {
        if (v < 0.0 || v > MaxKey(kind)) {
          return TableFault{r, c, "首列值 " + Num(v) + " 不在 0～" + Num(MaxKey(kind)) + " 之内"};
        }
      } else if (r > 0 && std::fabs(v) > kMaxRuleValue) {
        return TableFault{r, c, "数值 " + Num(v) + " 超出 ±" + Num(kMaxRuleValue)};
      }
    }
  }
  // The step is taken from the first two keys, so a table with fewer than two data rows has no
  // step to check. For example, keys 20.0, 20.2, 20.4 give a step of 0.2, and each later
  // difference must lie within kStepTolerance of it.
  if (view.rows < 3 || view.columns < 1) return std::nullopt;
  const double step = view.at(2, 0) - view.at(1, 0);
  for (int r = 2; r < view.rows; ++r) {
    const double d = view.at(r, 0) - view.at(r - 1, 0);
    if (!(d > 0.0)) return TableFault{r, 0, "首列值 " + Num(view.at(r, 0)) + " 未递增"};
    if (std::fabs(d - step) > kStepTolerance) {
      return TableFault{r, 0, "首列值 " + Num(view.at(r, 0)) + " 不符合等间距 " + Num(step)};
    }
  }
  return std::nullopt;
}

}  // namespace korvane
