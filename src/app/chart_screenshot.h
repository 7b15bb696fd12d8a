#pragma once
// Pictures of the strength charts for the documentation: the current member's chart, or the
// histogram of the ticked members as 计算批构件 evaluates them, kChartPictureWidth ×
// kChartPictureHeight pixels.

#include <string>

#include "records/result.h"

namespace korvane {

class OpenProject;

// kind is "member" or "batch"; fails when there is no member, nothing is ticked for a batch,
// or the file cannot be written.
Status RenderChartScreenshot(OpenProject& app, const std::string& kind, const std::string& path);

}  // namespace korvane
