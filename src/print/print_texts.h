#pragma once
// Number texts of the printed tables and the width rule of the placement arithmetic.

#include <cstddef>
#include <string>
#include <string_view>

namespace korvane {

// printf-style formatting of one number ("%0.1f", "%d", ...).
std::string Format(const char* format, double value);
std::string Format(const char* format, int value);

// Length of a UTF-8 text as GBK bytes (ASCII one byte, every other character two), the
// measure the placement rules use for widths.
std::size_t GbkWidth(std::string_view utf8);

// "%0.1f" when the value is at least 10, else "<10".
std::string StrengthText(double value);
// A carbonation byte in quarter millimetres as "%0.1f" mm when above 0, else "--".
std::string RecordCarbonationText(int quarters);

}  // namespace korvane
