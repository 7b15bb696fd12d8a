#pragma once
// The settings in the data folder that decide how a project is evaluated and printed (age
// correction, evaluation basis): the commands that print or report a project read them as
// the application does, so that the same project gives the same strengths everywhere.

#include <optional>
#include <string>

#include "records/result.h"
#include "settings/app_paths.h"
#include "settings/settings_record.h"

namespace korvane::cli {

struct DataFolderSettings {
  AppPaths paths;
  SettingsRecord settings{};
};

// appDirOption as --app-dir gives it. tarn.ini is read as it is; a missing or odd-sized file
// gives the defaults (without the start-up's rewriting of the file).
Result<DataFolderSettings> ReadDataFolderSettings(const std::optional<std::string>& appDirOption);

}  // namespace korvane::cli
