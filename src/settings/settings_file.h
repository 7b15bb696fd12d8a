#pragma once
// tarn.ini: the 108-byte settings record, read once at start-up and written back whole.

#include <string>

#include "records/result.h"
#include "settings/settings_record.h"

namespace korvane {

inline constexpr int kSettingsMarker = 100;
inline constexpr uint8_t kRangeOptionFallback = 2;

struct LoadedSettings {
  SettingsRecord record{};
  bool defaultsApplied = false;  // the file was missing or of another length than 108 bytes
  Status rewrite;                // outcome of writing the defaulted record back
};

// Sets the fields the shell resets (marker, rangeOption, serialPort, confidenceIndex,
// quantileIndex, the scrambled default password, pageLayout, ageCorrection,
// highlightDiscarded); all other bytes keep their values.
void ApplySettingsDefaults(SettingsRecord& settings);

// A rangeOption outside 0..2 (also when negative as a signed byte) becomes 2.
void NormalizeRangeOption(SettingsRecord& settings);

// Reads the record. A file of exactly 108 bytes is taken as it is; a missing file or one of
// another length gets the defaults over whatever bytes were read (zero for the rest) and is
// written anew with exactly 108 bytes. Last, an out-of-range rangeOption becomes 2 in memory.
LoadedSettings LoadSettings(const std::string& path);

// Writes the whole record at offset 0 of the existing file; a missing file is not created.
Status SaveSettings(const std::string& path, const SettingsRecord& settings);

}  // namespace korvane
