#pragma once
// Start-up of the application: command-line arguments, the settings files, the start
// document and the recent-file list, in the order the application has always used.

#include <optional>
#include <string>
#include <vector>

#include "records/result.h"
#include "settings/app_paths.h"

namespace korvane {

class OpenProject;
class MainWindow;

struct StartupOptions {
  std::optional<std::string> appDir;      // --app-dir DIR
  std::optional<std::string> screenshot;  // --screenshot OUT.png
  std::string commandLine;                // the rest: a member data file, or nothing
  // Scene of a screenshot: the member shown, the ticked members, the batch panel computed.
  std::optional<int> select;               // --select N (index from 0)
  std::vector<int> tick;                   // --tick 0,1,2
  bool batch = false;                      // --batch
  std::optional<std::string> dialog;       // --dialog dlgN: the dialog to render instead
  std::optional<std::string> chart;        // --chart member|batch: the strength chart instead
};

// Reads "--app-dir DIR", "--screenshot OUT.png", the scene options "--select N",
// "--tick LIST", "--batch", "--dialog NAME" and "--chart member|batch", and the file argument from the arguments (args[0] is the
// program).
Result<StartupOptions> ParseStartupArguments(std::vector<std::string> args);

// Before the window: folders, tarn.ini (written anew when missing or damaged), prtcfg.cfg,
// people.info, the evaluation context, teaching mode off, the random source seeded with the
// milliseconds since the system started.
void LoadStartupState(OpenProject& app, const AppPaths& paths);

// After the window exists: opens the command line's member data file, or starts with the
// single member "构件1", then loads the recent-file list.
void FinishStartup(OpenProject& app, MainWindow& frame, const std::string& commandLine);

}  // namespace korvane
