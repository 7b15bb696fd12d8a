#pragma once
// The fixed names of the files the application keeps beside itself (or in the user's
// configuration folder when its own folder is read-only).

#include <string_view>

namespace korvane {

inline constexpr std::string_view kSettingsFileName = "tarn.ini";
inline constexpr std::string_view kMruFileName = "MruFile.ini";
inline constexpr std::string_view kPrintConfigFileName = "prtcfg.cfg";
inline constexpr std::string_view kPeopleFileName = "people.info";
inline constexpr std::string_view kSignatureFolder = "Image/";

}  // namespace korvane
