/*
 * Copies each view into a NUL-terminated string because strtol and strtod read up to a terminator,
 * not a length.
 */
#include "records/number_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace korvane {

long LeadingInt(std::string_view text) {
  std::string s(text);
  errno = 0;
  long v = std::strtol(s.c_str(), nullptr, 10);
  return v;
}

double LeadingDouble(std::string_view text) {
  std::string s(text);
  return std::strtod(s.c_str(), nullptr);
}

}  // namespace korvane
