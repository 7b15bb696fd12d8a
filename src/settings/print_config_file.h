#pragma once
// prtcfg.cfg: the 5672-byte print configuration, read at start-up and written back whole by
// each of the dialogs that own part of it.

#include <string>

#include "records/result.h"
#include "settings/print_config.h"

namespace korvane {

enum class PrintConfigSaveMode {
  Create,   // create the file when missing; never shorten it
  Existing  // write only into a file that exists; when it is missing nothing is written
};

// Reads the record. It starts all zero and a short file fills only its length. When the file
// is missing (or cannot be read) the record starts from NewPrintConfig() instead.
PrintConfig LoadPrintConfig(const std::string& path);

// Writes the whole record at offset 0. In mode Existing a missing file gives an error and is
// left missing.
Status SavePrintConfig(const std::string& path, const PrintConfig& config, PrintConfigSaveMode mode);

}  // namespace korvane
