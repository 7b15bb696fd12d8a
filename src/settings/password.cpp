/*
 * Turns a GBK password text into its stored 20-byte scrambled form and compares a typed text
 * against a stored form. A typed UTF-8 text is first converted to GBK, then scrambled and compared
 * byte for byte.
 */
#include "settings/password.h"

#include <cstring>

#include "records/gbk_text.h"

namespace korvane {
namespace {

// The scramble table. Its values are arbitrary but fixed for good: changing them would lock
// every installation out of its stored password.
constexpr std::array<uint8_t, kPasswordBytes> kScrambleTable = {
    0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x6B, 0xF4, 0x38, 0xA2, 0x0D,
    0x7E, 0xB9, 0x46, 0xE3, 0x1F, 0x8C, 0x65, 0xD0, 0x27, 0x9A};

}  // namespace

ScrambledPassword ScramblePassword(std::string_view gbkText) {
  ScrambledPassword out{};
  // Only min(length, 20) bytes are shifted; the rest keep the zeros of the value-initialised
  // array, so "4069" fills bytes 0..3 and leaves bytes 4..19 zero.
  const std::size_t n = gbkText.size() < out.size() ? gbkText.size() : out.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The sum wraps within uint8_t, so 0xF0 + 0x20 gives 0x10.
    out[i] = static_cast<uint8_t>(static_cast<uint8_t>(gbkText[i]) + kScrambleTable[i]);
  }
  return out;
}

bool PasswordMatches(const uint8_t (&stored)[kPasswordBytes], std::string_view gbkText) {
  // Refused before scrambling, because scrambling never looks past the 20th byte.
  if (gbkText.size() > kMaxPasswordBytes) return false;
  const ScrambledPassword typed = ScramblePassword(gbkText);
  return std::memcmp(typed.data(), stored, kPasswordBytes) == 0;
}

bool TypedPasswordMatches(const uint8_t (&stored)[kPasswordBytes], std::string_view utf8Text) {
  auto gbk = Utf8ToGbk(utf8Text);
  // A failed conversion gives false without scrambling anything.
  return gbk.ok() && PasswordMatches(stored, *gbk);
}

void StorePassword(SettingsRecord& settings, const ScrambledPassword& scrambled) {
  std::memcpy(settings.password, scrambled.data(), kPasswordBytes);
}

}  // namespace korvane
