/*
 * Resolves the application folders, then reads the settings record from the data folder, using
 * defaults unless the file is exactly one record long.
 */
#include "cli/data_folder_settings.h"

#include <filesystem>
#include <system_error>

#include "settings/settings_file.h"
#include "settings/settings_file_names.h"

namespace korvane::cli {

Result<DataFolderSettings> ReadDataFolderSettings(const std::optional<std::string>& appDirOption) {
  auto exeDir = ExecutableDirectory();
  // If the executable's folder is unknown, paths resolve from the current directory.
  auto paths = ResolveAppPaths(exeDir ? *exeDir : std::string("./"), appDirOption, ReadPathEnvironment());
  if (!paths) return Error{paths.error()};
  DataFolderSettings out;
  out.paths = *paths;
  const std::string file = out.paths.DataFile(kSettingsFileName);
  std::error_code ec;
  if (std::filesystem::file_size(file, ec) == sizeof(SettingsRecord) && !ec) {
    out.settings = LoadSettings(file).record;
  } else {
    ApplySettingsDefaults(out.settings);
  }
  return out;
}

}  // namespace korvane::cli
