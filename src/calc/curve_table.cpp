/*
 * Builds a conversion table from curve coefficients. The rebound and depth ranges are expanded
 * into value lists, and each cell holds the curve value rounded half to even. The grid then goes
 * to StoreRuleTable as T1: the first row is 0 followed by the depths, and each later row is a
 * rebound followed by its strengths. Coefficients, decimals and both ranges are all checked before
 * anything is stored.
 */
#include "calc/curve_table.h"

#include <cmath>
#include <vector>

#include "calc/round_half_even.h"
#include "calc/rule_table_csv.h"

namespace korvane {
namespace {

// The values of a range; nothing when the range is not usable or has more than `limit`.
Result<std::vector<double>> Expand(const ValueSteps& s, const char* what, int limit) {
  // The negated comparison rejects a zero or negative step. A range with high equal to low is
  // allowed and yields one value.
  if (!std::isfinite(s.low) || !std::isfinite(s.high) || !std::isfinite(s.step) ||
      !(s.step > 0.0) || s.high < s.low) {
    return Error{std::string(what) + ": 需要 起点 <= 终点 且 步长 > 0"};
  }
  // The 1e-6 slack keeps a high that lies on a step from being lost to representation error.
  // Example: low 10, high 20, step 0.2 gives a quotient near 50, floor 50, so 51 values from 10.0
  // to 20.0.
  const double count = std::floor((s.high - s.low) / s.step + 1e-6) + 1.0;
  if (count > limit) {
    return Error{std::string(what) + ": " + std::to_string(static_cast<long>(count)) +
                 " 个值，最多 " + std::to_string(limit) + " 个"};
  }
  std::vector<double> values;
  for (int i = 0; i < static_cast<int>(count); ++i) {
    // Computed from the index, not by adding steps, and cleaned of representation noise.
    values.push_back(RoundHalfEven(s.low + i * s.step, 6));
  }
  return values;
}

}  // namespace

double CurveStrength(const CurveDefinition& definition, double r, double d) {
  // A rebound of zero or less gives 0 instead of raising a negative base to a possibly fractional
  // power.
  const double f = r > 0.0 ? definition.a * std::pow(r, definition.b) * std::pow(10.0, definition.c * d) : 0.0;
  return RoundHalfEven(f, definition.decimals);
}

Status StoreCurveTable(const CurveDefinition& definition, RuleTables& tables) {
  if (!std::isfinite(definition.a) || !std::isfinite(definition.b) || !std::isfinite(definition.c)) {
    return Error{"曲线系数必须是有限的数"};
  }
  if (definition.decimals < 0 || definition.decimals > 4) return Error{"小数位数须在 0 到 4 之间"};
  // The limits are one below the capacities because row 0 and column 0 of the table hold the
  // depths and the rebounds.
  auto rebounds = Expand(definition.rebound, "回弹值", ConversionTable::kRowCapacity - 1);
  if (!rebounds) return Error{rebounds.error()};
  auto depths = Expand(definition.depths, "碳化深度", ConversionTable::kColumnCapacity - 1);
  if (!depths) return Error{depths.error()};

  std::vector<std::vector<double>> rows;
  // The corner cell is 0, and the depths follow it as column headers.
  std::vector<double> header = {0.0};
  header.insert(header.end(), depths->begin(), depths->end());
  rows.push_back(header);
  for (double r : *rebounds) {
    std::vector<double> row = {r};
    for (double d : *depths) row.push_back(CurveStrength(definition, r, d));
    rows.push_back(std::move(row));
  }
  return StoreRuleTable(rows, RuleTableKind::Conversion, tables);
}

}  // namespace korvane
