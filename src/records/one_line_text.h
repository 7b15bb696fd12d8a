#pragma once
// A message on one line, for a listing or a database column: the loader's and the message
// boxes' texts carry line breaks before their reasons.

#include <string>
#include <string_view>

namespace korvane {

// Line breaks become single blanks; carriage returns go.
inline std::string OneLineText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace korvane
