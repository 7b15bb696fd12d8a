/*
 * Checks text for strict UTF-8 and, when the check fails, keeps each valid character and writes
 * every other byte as a \xNN escape. ValidUtf8CharLength does the per-character check that both
 * the scan and the escaper step through.
 */
#include "records/utf8_escape.h"

#include <cstdint>

namespace korvane {
// Overlong forms, surrogates and code points above U+10FFFF are not valid: PostgreSQL refuses
// them too.
std::size_t ValidUtf8CharLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  // A NUL byte counts as invalid, so text containing one is escaped as \x00.
  if (c < 0x80) return c == 0 ? 0 : 1;
  std::size_t length;
  std::uint32_t cp;
  if (c >= 0xc2 && c <= 0xdf) {
    length = 2;
    cp = c & 0x1f;
  } else if (c >= 0xe0 && c <= 0xef) {
    length = 3;
    cp = c & 0x0f;
  } else if (c >= 0xf0 && c <= 0xf4) {
    length = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto cc = static_cast<unsigned char>(text[i + k]);
    if ((cc & 0xc0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3f);
  }
  // E0 80 80 decodes to 0, below 0x800, so it is rejected as overlong.
  if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000)) return 0;
  if ((cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = ValidUtf8CharLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string EscapeInvalidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = ValidUtf8CharLength(text, i);
    if (n > 0) {
      out.append(text.substr(i, n));
      i += n;
      continue;
    }
    // Only the one bad byte is escaped before scanning resumes: "a", 0xFF, "b" gives a\xffb.
    const auto c = static_cast<unsigned char>(text[i++]);
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

}  // namespace korvane
