#pragma once
// Text any database and any strict reader takes: file names on Linux are bytes, and one copied
// from a Windows share is often GBK. Valid UTF-8 stays as it is; every byte that is not part of
// a valid UTF-8 character, and NUL, becomes the four characters \xNN (lowercase hex).

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// Length of the valid UTF-8 character at text[i] (shortest form, no surrogates, at most
// U+10FFFF), or 0 when there is none there; NUL counts as none.
std::size_t ValidUtf8CharLength(std::string_view text, std::size_t i);
bool IsValidUtf8(std::string_view text);
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace korvane
