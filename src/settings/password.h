#pragma once
// The password that guards the teaching mode. Only its scrambled form is ever stored: each
// byte of the GBK text is shifted by the byte of a fixed table at the same position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/settings_record.h"

namespace korvane {

using ScrambledPassword = std::array<uint8_t, kPasswordBytes>;

inline constexpr std::size_t kMaxPasswordBytes = 18;
inline constexpr std::string_view kDefaultPassword = "4069";

// The scramble of a GBK text: byte i becomes (byte i + K[i]) mod 256, positions from the
// text's length on stay 0. Bytes beyond the 20th are not looked at (such a text is never a
// valid password; PasswordMatches refuses it).
ScrambledPassword ScramblePassword(std::string_view gbkText);

// Whether a GBK text is the stored password: all 20 scrambled bytes must agree, and a text
// longer than any password can be never matches.
bool PasswordMatches(const uint8_t (&stored)[kPasswordBytes], std::string_view gbkText);
// The same for a text as typed (UTF-8); a text GBK cannot hold never matches.
bool TypedPasswordMatches(const uint8_t (&stored)[kPasswordBytes], std::string_view utf8Text);

void StorePassword(SettingsRecord& settings, const ScrambledPassword& scrambled);

}  // namespace korvane
