#pragma once
// Texts from files made safe for a terminal: a name read from a member data file or received
// from an instrument may carry control characters, and an ESC among them would drive the
// terminal. They are shown as \xNN instead (C1 controls, U+0080..U+009F, as \u0080..\u009f).

#include <string>
#include <string_view>

namespace korvane::cli {

std::string TerminalText(std::string_view utf8);

}  // namespace korvane::cli
