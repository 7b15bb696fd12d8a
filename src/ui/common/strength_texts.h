#pragma once
// Number texts shared by the member panel and the readings grid (the result texts of every
// view come with them).

#include <cstdint>
#include <string>

#include "records/result_text.h"

namespace korvane {

// Decimals of carbonation depths: two for the Guizhou standards 21 and 22, one otherwise.
int DepthDecimals(int standard);

// A stored depth in quarter millimetres: "--" when negative, else the millimetres.
std::string DepthText(int8_t quarters, int decimals);

}  // namespace korvane
