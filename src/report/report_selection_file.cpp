#include "report/report_selection_file.h"

#include <fstream>
#include <span>

#include "records/file_io.h"
#include "records/number_text.h"

namespace korvane {

int ReadReportSelection(const std::string& dataDir) {
  std::ifstream in(dataDir + std::string(kReportSelectionFile));
  if (!in) return 0;
  std::string line;
  std::getline(in, line);
  if (line.size() > 255) line.resize(255);
  return static_cast<int>(LeadingInt(line));
}

Status WriteReportSelection(const std::string& dataDir, int format) {
  std::string text = std::to_string(format);
  return ReplaceFile(dataDir + std::string(kReportSelectionFile), {std::span<const char>(text.data(), text.size())});
}

}  // namespace korvane
