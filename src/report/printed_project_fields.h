#pragma once
// Which project fields a report format prints, found by filling the format with a project
// whose every field carries a mark of its own and looking for the marks in what it wrote:
// the fillers and templates stay the one place that says what a format prints.

#include <string>
#include <vector>

#include "records/project_fields.h"
#include "records/result.h"

namespace korvane {

// The fields in the project dialog's order. Spreadsheet formats are filled into their
// template under appDir + "Report/" (appDir ends with '/'); commonAreaCount chooses the 5- or
// 10-area form of the formats that have both (any other count takes the 10-area one).
Result<std::vector<const ProjectField*>> PrintedProjectFields(int format, int commonAreaCount,
                                                              const std::string& appDir);

}  // namespace korvane
