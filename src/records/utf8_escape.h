#pragma once
// Text any database and any strict reader takes: file names on Linux are bytes, and one copied
// from a Windows share is often GBK. Valid UTF-8 stays as it is; every byte that is not part of
// a valid UTF-8 character, and NUL, becomes the four characters \xNN (lowercase hex).

#include <string>
#include <string_view>

namespace korvane {

bool IsValidUtf8(std::string_view text);
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace korvane
