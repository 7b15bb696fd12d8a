#pragma once
// Floats printed as the shortest decimal text that reads back to the same single-precision
// value (30.2f prints as "30.2", not "30.2000008").

#include <string>

namespace korvane::cli {

std::string FloatText(float v);

}  // namespace korvane::cli

namespace korvane::cli {

// The shortest text that reads back to the same double.
std::string DoubleText(double v);

}  // namespace korvane::cli
