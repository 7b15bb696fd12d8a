#pragma once
// The calculation context of a command: rule files from the data folder's Info/, then from
// DIR/Info (DIR from --app-dir, else KORVANE_APP_DIR, else the folder of korvane-cli),
// rule-file messages on stderr.

#include <optional>
#include <ostream>
#include <string>

#include "calc/calc_context.h"
#include "records/result.h"

namespace korvane::cli {

Result<CalcContext> MakeCalcContext(const std::optional<std::string>& appDirOption,
                                    bool ageCorrection, std::ostream& err);

}  // namespace korvane::cli
