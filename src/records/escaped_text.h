#pragma once
// Text from outside (a scanned statement, a file name) made safe to show: control characters
// (C0, DEL and C1) could drive a terminal, and bytes that are not UTF-8 break the readers of
// the output. Both are shown as escapes instead: a byte as \xNN, a C1 character as \u0080 …
// \u009f. Valid UTF-8 otherwise passes unchanged.

#include <string>
#include <string_view>

namespace korvane {

std::string EscapedText(std::string_view text);

}  // namespace korvane
