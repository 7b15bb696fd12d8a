#pragma once
// Number texts of the printed tables and the width rule of the placement arithmetic.

#include <cstddef>
#include <string>
#include <string_view>

#include "records/format_text.h"  // Format, StrengthInRange

namespace korvane {

// Length of a UTF-8 text as GBK bytes (ASCII one byte, every other character two), the
// measure the placement rules use for widths.
std::size_t GbkWidth(std::string_view utf8);

// A carbonation byte in quarter millimetres as "%0.1f" mm when above 0, else "--".
std::string RecordCarbonationText(int quarters);

}  // namespace korvane
