#include "report/report_selection_file.h"

#include "records/number_text.h"
#include "settings/fixed_file_io.h"

namespace korvane {

int ReadReportSelection(const std::string& dataDir) {
  // Only the first line's first 255 characters count; a FIFO or device there is no file.
  auto text = ReadSmallFile(dataDir + std::string(kReportSelectionFile), 255);
  if (!text) return 0;
  std::string_view line = *text;
  line = line.substr(0, line.find('\n'));
  return static_cast<int>(LeadingInt(line));
}

Status WriteReportSelection(const std::string& dataDir, int format) {
  std::string text = std::to_string(format);
  return ReplaceFileContents(dataDir + std::string(kReportSelectionFile), text);
}

}  // namespace korvane
