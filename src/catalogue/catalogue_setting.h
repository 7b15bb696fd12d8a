#pragma once
// Which database holds the catalogue: a line "database=URL" in catalogue.conf in the data
// folder; without it, the SQLite file catalogue.sqlite beside it.

#include <string>

#include "records/result.h"

namespace korvane {

inline constexpr const char* kCatalogueSettingFile = "catalogue.conf";
inline constexpr const char* kCatalogueDefaultFile = "catalogue.sqlite";

// dataDir ends with '/'.
std::string CatalogueDatabaseUrl(const std::string& dataDir);
// An empty url goes back to the default.
Status SaveCatalogueDatabaseUrl(const std::string& dataDir, const std::string& url);

}  // namespace korvane
