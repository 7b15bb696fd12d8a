/*
 * Formats evaluation numbers as text with printf rules, marking values outside a range and
 * undefined ones.
 */
#include "records/result_text.h"

#include <cstdio>

namespace korvane {

std::string FixedText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

std::string RangeText(double value, double low, double high, int decimals) {
  // Bounds always show one decimal: 8.24 below a low of 10 gives "<10.0", whatever decimals says.
  if (value < low) return std::string("<").append(FixedText(low, 1));
  if (value > high) return std::string(">").append(FixedText(high, 1));
  return FixedText(value, decimals);
}

std::string ResultOrDashes(double value, int decimals) {
  return value >= 0.0 ? FixedText(value, decimals) : std::string("---");
}

}  // namespace korvane
