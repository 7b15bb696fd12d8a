/*
 * Turns a seconds text into milliseconds, refusing empty text, trailing characters, overflowing or
 * non-finite values and anything outside lo..hi.
 */
#include "cli/seconds_option.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace korvane::cli {

Result<std::chrono::milliseconds> ParseSecondsOption(const std::string& name, const std::string& text,
                                                     double lo, double hi) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
    return Error{"option " + name + ": '" + text + "' is not a number of seconds"};
  }
  if (v < lo || v > hi) {
    return Error{"option " + name + ": " + text + " is outside " + std::to_string(lo) + ".." +
                 std::to_string(hi) + " seconds"};
  }
  // Rounded to the nearest millisecond: "0.5" gives 500 ms.
  return std::chrono::milliseconds(static_cast<long>(std::llround(v * 1000.0)));
}

}  // namespace korvane::cli
