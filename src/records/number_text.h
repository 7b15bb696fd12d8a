#pragma once
// Numbers typed into text fields are read like the C library's leading-number conversion:
// leading blanks, then as much of a number as there is; no number gives 0.

#include <string_view>

namespace korvane {

long LeadingInt(std::string_view text);
double LeadingDouble(std::string_view text);

}  // namespace korvane
