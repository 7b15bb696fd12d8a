#pragma once
// A picture of the standards manager for the documentation, with the national standard's
// non-pumped rule file and its strength curves selected.

#include <string>

#include "records/result.h"

namespace korvane {

class OpenProject;

Status RenderStandardsScreenshot(OpenProject& app, const std::string& path);

}  // namespace korvane
