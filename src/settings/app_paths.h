#pragma once
// Where the application finds its read-only data (appDir: Info/, Report/) and where it keeps
// the files it writes (dataDir: tarn.ini, MruFile.ini, prtcfg.cfg, people.info, Image/).

#include <optional>
#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

inline constexpr std::string_view kAppDirEnvVar = "KORVANE_APP_DIR";

struct AppPaths {
  std::string appDir;   // absolute, ends with '/'
  std::string dataDir;  // absolute, ends with '/'
  std::string DataFile(std::string_view name) const { return dataDir + std::string(name); }
  std::string AppFile(std::string_view name) const { return appDir + std::string(name); }
};

// The environment variables that take part; an empty text means unset.
struct PathEnvironment {
  std::string appDir;         // KORVANE_APP_DIR
  std::string xdgConfigHome;  // XDG_CONFIG_HOME
  std::string home;           // HOME
};

PathEnvironment ReadPathEnvironment();

// The folder of the running executable (from /proc/self/exe), ending with '/'.
Result<std::string> ExecutableDirectory();

// Whether files can be created in dir (tried, not guessed from permission bits).
bool IsWritableDirectory(const std::string& dir);

// appDir is the --app-dir option when given, else KORVANE_APP_DIR, else the executable's
// folder, or ../share/korvane beside it when that holds Info/ and the executable's folder does
// not (an installed copy); it must be an existing folder. dataDir is appDir when that is writable, otherwise
// $XDG_CONFIG_HOME/korvane/ (or $HOME/.config/korvane/), created when needed.
Result<AppPaths> ResolveAppPaths(std::string_view executableDir,
                                 const std::optional<std::string>& appDirOption,
                                 const PathEnvironment& env);

}  // namespace korvane
