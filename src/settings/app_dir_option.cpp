/*
 * Pulls the app-dir option out of an argument list in one pass: every other argument is copied
 * into a new list, which replaces args only once the scan has succeeded.
 */
#include "settings/app_dir_option.h"

#include <string_view>

namespace korvane {

Result<std::optional<std::string>> ExtractAppDirOption(std::vector<std::string>& args) {
  constexpr std::string_view kOption = "--app-dir";
  std::vector<std::string> kept;
  std::optional<std::string> dir;
  kept.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i == 0) {
      kept.push_back(a);
      continue;
    }
    if (a == "--") {
      // The "--" itself and everything after it are kept as they are, even a later --app-dir.
      kept.insert(kept.end(), args.begin() + static_cast<long>(i), args.end());
      break;
    }
    if (a == kOption) {
      if (i + 1 >= args.size()) return Error{"--app-dir 后面缺少目录"};
      // Each occurrence overwrites dir, so the last one given wins.
      dir = args[++i];
    } else if (a.size() > kOption.size() && a.compare(0, kOption.size(), kOption) == 0 &&
               a[kOption.size()] == '=') {
      // "--app-dir=" with nothing after the '=' yields an empty string, which ResolveAppPaths
      // treats as not given.
      dir = a.substr(kOption.size() + 1);
    } else {
      kept.push_back(a);
    }
  }
  args = std::move(kept);
  return dir;
}

}  // namespace korvane
