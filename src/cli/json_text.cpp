#include "cli/json_text.h"

#include <cstdio>

#include "records/utf8_escape.h"

namespace korvane::cli {

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  // Bytes that are not UTF-8 (a file name from a Windows share) as the text \xNN, so that
  // strict readers take the whole output.
  for (unsigned char c : EscapeInvalidUtf8(utf8)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

}  // namespace korvane::cli
