/*
 * Lays out the 108-byte settings record of tarn.ini as a plain struct. The file is read and
 * written as raw bytes, so the byte layout is the format itself. The static_asserts pin the total
 * size and every field's offset, so a change that moves a byte fails to compile instead of
 * silently shifting the file. The fields from rangeOption on are single bytes, so the struct has
 * no padding after the 4-byte marker.
 */
#pragma once
// tarn.ini: the 108-byte settings record of the application.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace korvane {

// The width of the password field, which occupies offsets 9 to 28.
inline constexpr int kPasswordBytes = 20;

// The struct has no padding: one int32_t followed by 104 single bytes gives exactly 108, which the
// asserts below confirm.
struct SettingsRecord {
  int32_t marker;
  uint8_t rangeOption;
  uint8_t serialPort;
  uint8_t basisIndex;
  uint8_t confidenceIndex;
  uint8_t quantileIndex;
  uint8_t password[kPasswordBytes];
  uint8_t reportFormat;
  uint8_t reportVariant;
  uint8_t printOption;
  uint8_t pageLayout;
  uint8_t perAreaAngle;
  uint8_t perAreaSurface;
  uint8_t ageCorrection;
  uint8_t showCarbonation;
  uint8_t reserved37;
  uint8_t highlightDiscarded;
  // Filler that covers offsets 39 to 106, so checkPromptOff lands on the last byte, 107.
  uint8_t reserved39[68];
  // 1: printing and reporting go on without the question the checks ask about problems.
  uint8_t checkPromptOff;
};

// This must stay true, because the record is copied to and from the file as a block of bytes.
static_assert(std::is_trivially_copyable_v<SettingsRecord>);
static_assert(sizeof(SettingsRecord) == 108);
static_assert(offsetof(SettingsRecord, marker) == 0);
static_assert(offsetof(SettingsRecord, rangeOption) == 4);
static_assert(offsetof(SettingsRecord, serialPort) == 5);
static_assert(offsetof(SettingsRecord, basisIndex) == 6);
static_assert(offsetof(SettingsRecord, confidenceIndex) == 7);
static_assert(offsetof(SettingsRecord, quantileIndex) == 8);
static_assert(offsetof(SettingsRecord, password) == 9);
static_assert(offsetof(SettingsRecord, reportFormat) == 29);
static_assert(offsetof(SettingsRecord, reportVariant) == 30);
static_assert(offsetof(SettingsRecord, printOption) == 31);
static_assert(offsetof(SettingsRecord, pageLayout) == 32);
static_assert(offsetof(SettingsRecord, perAreaAngle) == 33);
static_assert(offsetof(SettingsRecord, perAreaSurface) == 34);
static_assert(offsetof(SettingsRecord, ageCorrection) == 35);
static_assert(offsetof(SettingsRecord, showCarbonation) == 36);
static_assert(offsetof(SettingsRecord, reserved37) == 37);
static_assert(offsetof(SettingsRecord, highlightDiscarded) == 38);
static_assert(offsetof(SettingsRecord, reserved39) == 39);
static_assert(offsetof(SettingsRecord, checkPromptOff) == 107);

}  // namespace korvane
