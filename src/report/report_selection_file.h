#pragma once
// myReportSel.txt: the last chosen report format as decimal digits without a line end, kept in
// the data folder.

#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

inline constexpr std::string_view kReportSelectionFile = "myReportSel.txt";

// The leading digits of the first line (at most 255 characters); 0 when the file is missing or
// the line has no digits.
int ReadReportSelection(const std::string& dataDir);
Status WriteReportSelection(const std::string& dataDir, int format);

}  // namespace korvane
