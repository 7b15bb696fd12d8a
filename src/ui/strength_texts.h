#pragma once
// Number texts shared by the member panel and the readings grid.

#include <cstdint>
#include <string>

namespace korvane {

// printf's "%.*f".
std::string FixedText(double value, int decimals);

// A strength against the valid range: "<%.1f" of low below it, ">%.1f" of high above it,
// otherwise the value with the given decimals.
std::string RangeText(double value, double low, double high, int decimals = 1);

// A result that is -1 (or any negative value) when undefined: "---", else the value.
std::string ResultOrDashes(double value, int decimals);

// Decimals of carbonation depths: two for the Guizhou standards 21 and 22, one otherwise.
int DepthDecimals(int standard);

// A stored depth in quarter millimetres: "--" when negative, else the millimetres.
std::string DepthText(int8_t quarters, int decimals);

}  // namespace korvane
