#include "catalogue/catalogue_setting.h"

#include <sstream>

#include "records/file_io.h"

namespace korvane {

std::string CatalogueDatabaseUrl(const std::string& dataDir) {
  // A FIFO or a folder under the name reads as no setting instead of holding the command.
  int err = 0;
  auto text = ReadSmallRegularFile(dataDir + kCatalogueSettingFile, 64 * 1024, err);
  std::istringstream in(text ? *text : std::string());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("database=") && line.size() > 9) return line.substr(9);
  }
  return dataDir + kCatalogueDefaultFile;
}

Status SaveCatalogueDatabaseUrl(const std::string& dataDir, const std::string& url) {
  const std::string text = url.empty() ? std::string() : "database=" + url + "\n";
  return ReplaceFile(dataDir + kCatalogueSettingFile, {std::span<const char>(text.data(), text.size())});
}

}  // namespace korvane
