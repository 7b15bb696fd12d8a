/*
 * Escapes the bytes of a text one UTF-8 character at a time. ValidUtf8CharLength decides whether a
 * valid character starts at the front. Invalid bytes and controls become escapes; everything else
 * is copied as is.
 */
#include "records/escaped_text.h"

#include <cstdio>

#include "records/utf8_escape.h"

namespace korvane {

std::string EscapedText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char escaped[8];
  while (!text.empty()) {
    const std::size_t n = ValidUtf8CharLength(text, 0);
    const auto c = static_cast<unsigned char>(text[0]);
    // An invalid lead byte is escaped alone, so the valid characters after it still pass
    // unchanged.
    if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7f))) {
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
      text.remove_prefix(1);
      continue;
    }
    // C1 controls (U+0080 … U+009F) are two bytes, C2 80 … C2 9F.
    const auto c1 = n == 2 ? static_cast<unsigned char>(text[1]) : 0;
    if (c == 0xc2 && c1 >= 0x80 && c1 <= 0x9f) {
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c1));
      out += escaped;
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

}  // namespace korvane
