#include "app/startup.h"

#include "calc/rule_cache.h"

#include <chrono>

#include "app/application.h"
#include "app/main_frame.h"
#include "settings/app_dir_option.h"
#include "settings/people_file.h"
#include "settings/print_config_file.h"
#include "settings/settings_file.h"
#include "settings/settings_file_names.h"

namespace korvane {

Result<StartupOptions> ParseStartupArguments(std::vector<std::string> args) {
  auto appDir = ExtractAppDirOption(args);
  if (!appDir) return Error{appDir.error()};
  StartupOptions options;
  options.appDir = *appDir;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--screenshot") {
      if (i + 1 >= args.size()) return Error{"--screenshot 后面缺少文件名"};
      options.screenshot = args[++i];
    } else if (a == "--") {
      if (i + 1 < args.size()) options.commandLine = args[i + 1];
      break;
    } else if (options.commandLine.empty()) {
      options.commandLine = a;
    }
  }
  return options;
}

void LoadStartupState(Application& app, const AppPaths& paths) {
  AppState& state = app.state();
  state.appDir = paths.appDir;
  state.dataDir = paths.dataDir;

  LoadedSettings settings = LoadSettings(paths.DataFile(kSettingsFileName));
  state.settings = settings.record;
  state.printConfig = LoadPrintConfig(paths.DataFile(kPrintConfigFileName));
  state.people = LoadPeople(paths.DataFile(kPeopleFileName));

  state.calc.appDir = paths.appDir;
  state.calc.ageCorrection = state.settings.ageCorrection != 0;
  state.calc.status = [&app](std::string_view text) { app.ShowStatus(text); };
  // Rule files never change under a running program's feet unnoticed: the cache re-reads a
  // file whose stamp changed, and saves reloading the same file for every member.
  state.calc.cache = std::make_shared<RuleCache>();

  state.teachingMode = false;
  auto sinceBoot = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  state.random.Seed(static_cast<uint32_t>(sinceBoot.count()));

  app.recentFiles().SetIniPath(paths.DataFile(kMruFileName));
  app.NotifySettingsChanged();
}

void FinishStartup(Application& app, CMainFrame& frame, const std::string& commandLine) {
  app.commands().OpenAtStartup(commandLine);
  frame.UpdateCommandUi();
  app.recentFiles().MruLoad();
  emit app.recentFilesChanged();
}

}  // namespace korvane
