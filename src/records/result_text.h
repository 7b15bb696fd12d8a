#pragma once
// Texts of evaluation results as every view and table shows them.

#include <string>

namespace korvane {

// printf's "%.*f".
std::string FixedText(double value, int decimals);

// A strength against the valid range: "<%.1f" of low below it, ">%.1f" of high above it,
// otherwise the value with the given decimals.
std::string RangeText(double value, double low, double high, int decimals = 1);

// A result that is -1 (or any negative value) when undefined: "---", else the value.
std::string ResultOrDashes(double value, int decimals);

}  // namespace korvane
