/*
 * Loads and saves prtcfg.cfg as one raw PrintConfig block at offset 0.
 */
#include "settings/print_config_file.h"

#include "settings/fixed_file_io.h"
#include "settings/print_defaults.h"

namespace korvane {

PrintConfig LoadPrintConfig(const std::string& path) {
  PrintConfig config{};
  // bytesRead is not checked, so any file that opens is taken as read.
  FilePrefix read = ReadFilePrefix(path, &config, sizeof config);
  if (!read.opened) return NewPrintConfig();
  return config;
}

Status SavePrintConfig(const std::string& path, const PrintConfig& config,
                       PrintConfigSaveMode mode) {
  // Create maps to CreateKeepLength, so a file longer than the record keeps its trailing bytes.
  return WriteFileStart(path, &config, sizeof config,
                        mode == PrintConfigSaveMode::Create ? FileWriteMode::CreateKeepLength
                                                            : FileWriteMode::ExistingOnly);
}

}  // namespace korvane
