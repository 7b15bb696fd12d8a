#pragma once
// Bounded views of print configuration fields, for readers that must not trust the counts
// and texts of a file that may be damaged.

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "settings/print_config.h"

namespace korvane {

inline constexpr int kHeaderFieldCodeCount = 18;  // codes 0..17, also the most entries stored

inline std::span<const uint8_t> CommonFieldCodes(const PrintConfig& c) {
  return {c.commonFields, c.commonFieldCount < kHeaderFieldCodeCount ? c.commonFieldCount
                                                                      : std::size_t{kHeaderFieldCodeCount}};
}

inline std::span<const uint8_t> MemberFieldCodes(const PrintConfig& c) {
  return {c.memberFields, c.memberFieldCount < kHeaderFieldCodeCount ? c.memberFieldCount
                                                                      : std::size_t{kHeaderFieldCodeCount}};
}

// The face name up to its first NUL, never past the 32-byte field.
inline std::string_view FaceName(const LogFont& font) {
  return std::string_view(font.faceName, strnlen(font.faceName, sizeof font.faceName));
}

}  // namespace korvane
