#pragma once
// A duration in seconds given on the command line ("120", "0.5").

#include <chrono>
#include <string>

#include "records/result.h"

namespace korvane::cli {

Result<std::chrono::milliseconds> ParseSecondsOption(const std::string& name, const std::string& text,
                                                     double lo, double hi);

}  // namespace korvane::cli
