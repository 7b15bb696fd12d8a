/*
 * Works out the application's data folder and its writable settings folder from the executable's
 * location, the --app-dir option and three environment variables. ResolveAppPaths chooses appDir
 * and checks that it exists, then probes whether it is writable. Only when it is not does it fall
 * back to a per-user config folder, creating it. Every folder it returns is absolute and ends with
 * '/'.
 */
#include "settings/app_paths.h"
#include "records/system_error_text.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace korvane {
namespace {

namespace fs = std::filesystem;

std::string EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An empty text becomes "/", the root folder.
std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

// Absolute and without "." or ".." steps, so the paths stay right after a change of the
// working folder.
std::optional<std::string> AbsoluteDir(std::string_view dir) {
  std::error_code ec;
  // A relative dir is taken against the current working folder. lexically_normal removes "." and
  // ".." by text alone, so symlinks are not resolved. For example, "data/../cfg" with the working
  // folder /home/u gives "/home/u/cfg/".
  fs::path p = fs::absolute(fs::path(std::string(dir)), ec);
  if (ec) return std::nullopt;
  std::string text = p.lexically_normal().string();
  return WithSlash(std::move(text));
}

Result<std::string> UserConfigDir(const PathEnvironment& env) {
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
  if (!env.xdgConfigHome.empty() && env.xdgConfigHome.front() == '/') {
    // For example, XDG_CONFIG_HOME "/x" gives "/x/korvane/". A relative "cfg" falls through to
    // HOME, so "/home/u" gives "/home/u/.config/korvane/".
    return WithSlash(env.xdgConfigHome) + "korvane/";
  }
  if (!env.home.empty()) return WithSlash(env.home) + ".config/korvane/";
  return Error{"应用目录不可写，且未设置 HOME，无法确定保存设置的目录"};
}

}  // namespace

PathEnvironment ReadPathEnvironment() {
  return PathEnvironment{EnvText("KORVANE_APP_DIR"), EnvText("XDG_CONFIG_HOME"), EnvText("HOME")};
}

Result<std::string> ExecutableDirectory() {
  std::error_code ec;
  // The link holds the executable's absolute path, so its parent is its folder.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return Error{"无法确定程序所在目录：" + SystemErrorText(ec)};
  return WithSlash(exe.parent_path().string());
}

bool IsWritableDirectory(const std::string& dir) {
  // mkstemp replaces the XXXXXX in place, creates the file and fails if it cannot. The probe file
  // is removed straight away.
  std::string probe = WithSlash(dir) + ".korvane-probe-XXXXXX";
  int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

Result<AppPaths> ResolveAppPaths(std::string_view executableDir,
                                 const std::optional<std::string>& appDirOption,
                                 const PathEnvironment& env) {
  // An installed program keeps its data in ../share/korvane beside bin/; a program in the
  // build tree (or an unpacked folder) has Info/ beside itself.
  std::string installed;
  {
    std::error_code ec;
    const fs::path exe(std::string{executableDir});
    const fs::path share = exe / ".." / "share" / "korvane";
    // The share folder wins only when the executable's own folder lacks Info/. For example,
    // "/usr/bin/" yields "/usr/share/korvane" after normalising. is_directory with an error code
    // reports false on any error.
    if (!fs::is_directory(exe / "Info", ec) && fs::is_directory(share / "Info", ec)) {
      installed = share.lexically_normal().string();
    }
  }
  // chosen is a view into installed or the option, both of which outlive it.
  std::string_view chosen = installed.empty() ? executableDir : std::string_view(installed);
  if (appDirOption && !appDirOption->empty()) {
    chosen = *appDirOption;
  } else if (!env.appDir.empty()) {
    chosen = env.appDir;
  }
  auto appDir = AbsoluteDir(chosen);
  std::error_code ec;
  if (!appDir || !fs::is_directory(*appDir, ec)) {
    return Error{"应用目录不存在：" + std::string(chosen)};
  }

  AppPaths paths;
  paths.appDir = *appDir;
  // A writable appDir doubles as dataDir, so no user folder is created.
  if (IsWritableDirectory(paths.appDir)) {
    paths.dataDir = paths.appDir;
    return paths;
  }
  auto config = UserConfigDir(env);
  if (!config) return Error{config.error()};
  // Any error from create_directories is caught through ec and by checking the folder again.
  fs::create_directories(*config, ec);
  if (ec || !fs::is_directory(*config, ec)) {
    return Error{"无法创建设置目录 " + *config};
  }
  auto dataDir = AbsoluteDir(*config);
  if (!dataDir) return Error{"无法创建设置目录 " + *config};
  paths.dataDir = *dataDir;
  return paths;
}

}  // namespace korvane
