/*
 * Builds strings from printf formats with no length limit, and the strength text used by the
 * window.
 */
#include "records/format_text.h"

#include <cstdarg>
#include <cstdio>

namespace korvane {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass measures on a copy because it uses up its va_list.
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // Adding one to the size gives vsnprintf room for the NUL, so all n characters are written.
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

std::string StrengthInRange(double v, const char* format) {
  if (!(v >= 10.0)) return "<10.0";  // also a value that is not a number
  if (v > 60.0) return ">60.0";
  return Format(format, v);
}

}  // namespace korvane
