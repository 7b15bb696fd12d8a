/*
 * Formats a float or double as the first %g precision, from 6 (float) or 1 (double) upward, whose
 * text strtof or strtod reads back equal; if none does, the last try is kept.
 */
#include "cli/float_text.h"

#include <cstdio>
#include <cstdlib>

namespace korvane::cli {

std::string FloatText(float v) {
  char buf[32];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace korvane::cli

namespace korvane::cli {

std::string DoubleText(double v) {
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace korvane::cli
