#pragma once
// Whether prints and reports are signed, and where the code sits on a printed page: kept in
// signing.ini of the data folder. Signing only happens while a key exists, whatever the
// switch says.
#include <string>
#include <string_view>

#include "records/result.h"

namespace korvane {

inline constexpr std::string_view kSigningSettingsFileName = "signing.ini";

enum class SealCorner { BottomRight = 0, BottomLeft = 1, TopRight = 2, TopLeft = 3 };

struct SigningSettings {
  bool enabled = true;  // takes effect once a key exists
  int sizeMm = 20;      // side of the printed code, quiet zone included
  SealCorner corner = SealCorner::BottomRight;
};

inline constexpr int kMinSealMm = 15;
inline constexpr int kMaxSealMm = 60;

// Missing file or unreadable values give the defaults.
SigningSettings LoadSigningSettings(const std::string& dataDir);
Status SaveSigningSettings(const std::string& dataDir, const SigningSettings& settings);

}  // namespace korvane
