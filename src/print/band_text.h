#pragma once
// The header and footer texts as printed: a project field named in braces ("{工程名称}")
// becomes the open project's value; the label-only header earlier installations stored
// prints as the present default.

#include <string>
#include <string_view>

#include "print/print_job.h"

namespace korvane {

std::string ExpandBandText(std::string_view utf8, const PrintJob& job);

}  // namespace korvane
