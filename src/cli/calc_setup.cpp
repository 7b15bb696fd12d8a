/*
 * Builds a command's calculation context. It resolves the application and data folders from the
 * executable's folder (or "./"), the --app-dir option and the environment. It gives the context a
 * fresh rule cache and sends status texts to err.
 */
#include "cli/calc_setup.h"

#include "calc/rule_cache.h"
#include "settings/app_paths.h"

namespace korvane::cli {

Result<CalcContext> MakeCalcContext(const std::optional<std::string>& appDirOption,
                                    bool ageCorrection, std::ostream& err) {
  auto exeDir = ExecutableDirectory();
  auto paths = ResolveAppPaths(exeDir ? *exeDir : std::string("./"), appDirOption,
                               ReadPathEnvironment());
  if (!paths) return Error{paths.error()};
  CalcContext ctx;
  ctx.appDir = paths->appDir;
  ctx.dataDir = paths->dataDir;
  ctx.ageCorrection = ageCorrection;
  ctx.cache = std::make_shared<RuleCache>();
  // The lambda keeps a reference to err, so err must outlive the returned context.
  ctx.status = [&err](std::string_view text) {
    // Status texts start with their own line break; stderr gets one line each.
    std::size_t start = text.find_first_not_of("\r\n");
    if (start != std::string_view::npos) err << text.substr(start) << "\n";
  };
  return ctx;
}

}  // namespace korvane::cli
