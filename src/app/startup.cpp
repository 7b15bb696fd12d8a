/*
 * Parses the command line, fills the application state before the window exists, and finishes
 * start-up after it. ParseStartupArguments returns either options or the first error.
 * LoadStartupState reads the settings files and builds the evaluation context. FinishStartup must
 * run once the window exists: it loads the recent-file list before opening the start file.
 */
#include "app/startup.h"

#include "calc/rule_cache.h"

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "app/main_window.h"
#include "model/open_project.h"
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
  // args[0] is the program, so scanning starts at 1.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--screenshot") {
      if (i + 1 >= args.size()) return Error{"--screenshot 后面缺少文件名"};
      // ++i consumes the option's value, so the value is not read again as an argument.
      options.screenshot = args[++i];
    } else if (a == "--select" || a == "--tick") {
      if (i + 1 >= args.size()) return Error{a + " 后面缺少构件序号"};
      std::vector<int> indices;
      std::stringstream list(args[++i]);
      std::string item;
      // "0,2,15" gives {0, 2, 15}. An empty item, as in "3,,4", is refused below.
      while (std::getline(list, item, ',')) {
        char* end = nullptr;
        long n = std::strtol(item.c_str(), &end, 10);
        // Each item must be all digits within 0 to 100000. "-1", "2x" and "" are refused.
        if (item.empty() || *end != '\0' || n < 0 || n > 100000) {
          return Error{a + " 的构件序号无效：" + item};
        }
        indices.push_back(static_cast<int>(n));
      }
      if (a == "--select") {
        // --select needs exactly one index; a list such as "1,2" is refused.
        if (indices.size() != 1) return Error{"--select 只接受一个构件序号"};
        options.select = indices[0];
      } else {
        // A repeated --tick replaces the earlier list.
        options.tick = indices;
      }
    } else if (a == "--dialog") {
      if (i + 1 >= args.size()) return Error{"--dialog 后面缺少对话框名称"};
      options.dialog = args[++i];
    } else if (a == "--chart") {
      if (i + 1 >= args.size()) return Error{"--chart 后面缺少 member 或 batch"};
      options.chart = args[++i];
      if (*options.chart != "member" && *options.chart != "batch") {
        return Error{"--chart 只接受 member 或 batch：" + *options.chart};
      }
    } else if (a == "--batch") {
      options.batch = true;
    } else if (a == "--") {
      // After "--", the next argument becomes the file even if one was named earlier, and the rest
      // are ignored.
      if (i + 1 < args.size()) options.commandLine = args[i + 1];
      break;
    } else if (options.commandLine.empty()) {
      options.commandLine = a;
    }
  }
  return options;
}

void LoadStartupState(OpenProject& app, const AppPaths& paths) {
  AppState& state = app.state();
  state.appDir = paths.appDir;
  state.dataDir = paths.dataDir;

  LoadedSettings settings = LoadSettings(paths.DataFile(kSettingsFileName));
  state.settings = settings.record;
  state.printConfig = LoadPrintConfig(paths.DataFile(kPrintConfigFileName));
  state.people = LoadPeople(paths.DataFile(kPeopleFileName));

  state.calc.appDir = paths.appDir;
  state.calc.dataDir = paths.dataDir;
  state.calc.ageCorrection = state.settings.ageCorrection != 0;
  // The callback holds app by reference, so app must outlive the context.
  state.calc.status = [&app](std::string_view text) { app.ShowStatus(text); };
  // Rule files never change under a running program's feet unnoticed: the cache re-reads a
  // file whose stamp changed, and saves reloading the same file for every member.
  state.calc.cache = std::make_shared<RuleCache>();

  state.teachingMode = false;
  auto sinceBoot = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The millisecond count is truncated to 32 bits for the seed.
  state.random.Seed(static_cast<uint32_t>(sinceBoot.count()));

  app.recentFiles().SetIniPath(paths.DataFile(kMruFileName));
  // Listeners learn of the loaded settings before the window is built.
  app.NotifySettingsChanged();
}

void FinishStartup(OpenProject& app, MainWindow& frame, const std::string& commandLine) {
  // The list of earlier runs is read before the start file is added to it: adding to a list
  // not yet read would save just that one path over the remembered ones.
  app.recentFiles().MruLoad();
  // The list's views refresh before the start file is opened and added to it.
  emit app.recentFilesChanged();
  app.commands().OpenAtStartup(commandLine);
  frame.UpdateCommandUi();
}

}  // namespace korvane
