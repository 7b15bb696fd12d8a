#pragma once
// Status texts as the window's one status line.

#include <QString>
#include <string_view>

namespace korvane {

// "\r\n=>text" as one status-bar line: the line breaks are dropped.
QString StatusLine(std::string_view text);

}  // namespace korvane
