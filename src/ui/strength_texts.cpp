/*
 * Formats strength, result and carbonation-depth numbers as fixed-point texts with dashes for
 * undefined values.
 */
#include "ui/strength_texts.h"

#include <cstdio>

#include "ui/grid_edit_rules.h"

namespace korvane {

std::string FixedText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

// Limits always show one decimal, whatever decimals says: value 8.3 with range [10, 60] gives
// "<10.0".
std::string RangeText(double value, double low, double high, int decimals) {
  if (value < low) return "<" + FixedText(low, 1);
  if (value > high) return ">" + FixedText(high, 1);
  return FixedText(value, decimals);
}

std::string ResultOrDashes(double value, int decimals) {
  return value >= 0.0 ? FixedText(value, decimals) : std::string("---");
}

int DepthDecimals(int standard) { return UsesQuarterMillimetreGrid(standard) ? 2 : 1; }

// Depths are stored as counts of 0.25 mm: 6 quarters with two decimals reads "1.50".
std::string DepthText(int8_t quarters, int decimals) {
  return quarters < 0 ? std::string("--") : FixedText(quarters * 0.25, decimals);
}

}  // namespace korvane
