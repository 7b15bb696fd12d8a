/*
 * Loads the fixed-size settings record, replacing a file of any other length with defaults that
 * are written back at once. Edits are saved only into a file that already exists.
 */
#include "settings/settings_file.h"

#include "settings/fixed_file_io.h"
#include "settings/password.h"

namespace korvane {

void ApplySettingsDefaults(SettingsRecord& settings) {
  settings.marker = kSettingsMarker;
  settings.rangeOption = 0;
  settings.serialPort = 0;
  settings.confidenceIndex = 0;
  settings.quantileIndex = 0;
  // Stored scrambled from the start, so the file never holds the plain text.
  StorePassword(settings, ScramblePassword(kDefaultPassword));
  settings.pageLayout = 1;
  settings.ageCorrection = 0;
  settings.highlightDiscarded = 1;
}

void NormalizeRangeOption(SettingsRecord& settings) {
  // Values 0..2 are kept; anything above, such as 7 from a damaged file, becomes
  // kRangeOptionFallback.
  if (settings.rangeOption > 2) settings.rangeOption = kRangeOptionFallback;
}

LoadedSettings LoadSettings(const std::string& path) {
  LoadedSettings loaded;
  FilePrefix read = ReadFilePrefix(path, &loaded.record, sizeof loaded.record);
  // Both checks are needed: the length catches a longer file, and bytesRead catches a read that
  // stopped short.
  if (!read.opened || read.length != sizeof(SettingsRecord) ||
      read.bytesRead != sizeof(SettingsRecord)) {
    ApplySettingsDefaults(loaded.record);
    loaded.defaultsApplied = true;
    // The write's outcome goes into rewrite instead of failing the load, so the defaults are used
    // even when the file cannot be rewritten.
    loaded.rewrite = WriteFileStart(path, &loaded.record, sizeof loaded.record,
                                    FileWriteMode::CreateExactLength);
  }
  // Runs on both paths, so a record read from the file also leaves with a valid range option.
  NormalizeRangeOption(loaded.record);
  return loaded;
}

Status SaveSettings(const std::string& path, const SettingsRecord& settings) {
  return WriteFileStart(path, &settings, sizeof settings, FileWriteMode::ExistingOnly);
}

}  // namespace korvane
