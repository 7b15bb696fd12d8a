#pragma once
// printf-style texts shared by the printed tables and the reports.

#include <string>

namespace korvane {

// The whole text of a printf format, however long.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "<10" below 10.0 MPa (a strength outside every conversion table), else the value in format.
std::string Below10(double v, const char* format);

}  // namespace korvane
