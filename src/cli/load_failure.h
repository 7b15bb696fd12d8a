#pragma once
// One stderr line for a member data file that did not load: "PATH: message".

#include <string>
#include <string_view>

#include "cli/terminal_text.h"
#include "records/one_line_text.h"

namespace korvane::cli {

// A message box text on one line: line breaks become single blanks, carriage returns go, and
// other control characters (from a name in a file, say) are shown escaped.
inline std::string OneLine(std::string_view text) { return TerminalText(OneLineText(text)); }

inline std::string LoadFailureLine(const std::string& path, std::string message) {
  // The open-failure message carries the path at its end already.
  if (message.size() > path.size() && message.ends_with(path)) {
    message.erase(message.size() - path.size());
    if (message.ends_with("：")) message.erase(message.size() - std::string("：").size());
  }
  // One line: the reason the loader gives on its own line follows after a blank.
  return path + ": " + OneLine(message);
}

}  // namespace korvane::cli
