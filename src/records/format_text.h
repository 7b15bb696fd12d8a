#pragma once
// printf-style texts shared by the printed tables, the reports and the signed statements.

#include <string>

namespace korvane {

// The whole text of a printf format, however long.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A strength as the window shows it: "<10.0" below 10.0 MPa, ">60.0" above 60.0 MPa (the
// range of every standard whose rule file is loaded; beyond it the stored values are markers,
// not strengths), else the value in format.
std::string StrengthInRange(double v, const char* format);

}  // namespace korvane
