#pragma once
// The --app-dir option shared by the application and the command-line tool.

#include <optional>
#include <string>
#include <vector>

#include "records/result.h"

namespace korvane {

// Takes every "--app-dir DIR" and "--app-dir=DIR" out of args (args[0], the program name, is
// left alone; scanning stops at "--") and returns the last DIR given, if any. "--app-dir"
// without a folder after it is an error and leaves args unchanged.
Result<std::optional<std::string>> ExtractAppDirOption(std::vector<std::string>& args);

}  // namespace korvane
