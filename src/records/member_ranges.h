#pragma once
// Member indexes as users type them: "0-499,600,702-710" (from 0; spaces around the commas and
// dashes allowed). Every command that names members reads them with this one parser.

#include <string_view>
#include <vector>

#include "records/result.h"

namespace korvane {

// The indexes in list order, each once; every one must lie below memberCount. A reversed
// range ("9-3"), an empty item or a text that is not a number is an error naming the item.
Result<std::vector<int>> ParseMemberRanges(std::string_view text, int memberCount);

}  // namespace korvane
