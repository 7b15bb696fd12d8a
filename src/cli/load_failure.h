#pragma once
// One stderr line for a member data file that did not load: "PATH: message".

#include <string>

namespace korvane::cli {

inline std::string LoadFailureLine(const std::string& path, std::string message) {
  // The open-failure message carries the path at its end already.
  if (message.size() > path.size() && message.ends_with(path)) {
    message.erase(message.size() - path.size());
    if (message.ends_with("：")) message.erase(message.size() - std::string("：").size());
  }
  // One line: the reason the loader gives on its own line follows after a blank.
  for (char& c : message) {
    if (c == '\n') c = ' ';
  }
  return path + ": " + message;
}

}  // namespace korvane::cli
