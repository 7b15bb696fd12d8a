/*
 * Defines the fixed 4044-byte member record exactly as it lies in member data files, with limits
 * for its area arrays and a helper for carbonation bytes. Explicit reserved fields fill every gap
 * that alignment would leave, and the static_asserts pin the size and each offset, so a record can
 * be read or written as raw bytes on a little-endian machine.
 */
#pragma once
// The 4044-byte member record, stored byte for byte in member data files.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace korvane {

// Records go to and from files without byte swapping, so a big-endian build stops here rather than
// reading multibyte fields reversed.
static_assert(std::endian::native == std::endian::little,
              "the file formats are little-endian and records are stored as they are in memory");

inline constexpr int kMaxAreas = 71;      // the readings block holds 71 areas
// The readings block has only kMaxAreas rows, so an area index valid for these 75-slot arrays can
// still lie beyond readings.
inline constexpr int kAreaSlots = 75;     // per-area arrays have 75 slots
inline constexpr int kReadingsPerArea = 16;
inline constexpr int kDefaultStandard = 5;

struct MemberRecord {
  char name[47];
  char shortName[9];
  char castDate[15];
  uint8_t kind;
  // Reserved bytes are kept so the fields after them keep their file offsets.
  uint8_t reserved72[8];
  char testDate[24];
  char designGrade[4];
  // Raw byte from the file, 0 in a record never filled in, so readers clamp it to 1..71 through
  // AreaCount.
  uint8_t areaCount;
  uint8_t reserved109;
  uint8_t moisture;
  uint8_t texture;
  uint8_t angle;
  uint8_t surface;
  int8_t standard;
  uint8_t pumped;
  uint8_t reserved116;
  int8_t floor;
  uint8_t calibBeforeReadings[4][3];
  uint8_t calibBeforeMeans[4];
  uint8_t calibAfterReadings[4][3];
  uint8_t calibAfterMeans[4];
  uint8_t reserved150[18];
  char instrumentModel[10];
  int8_t tableLookup;
  uint8_t reserved179;
  uint8_t perAreaFaces;
  uint8_t reserved181;
  // The two-byte field sits at the even offset 182, which reserved181 secures.
  int16_t maxStrength10;
  int8_t correctionMode;
  uint8_t calibBefore;
  uint8_t calibAfter;
  char instrumentNo[20];
  char certificateNo[20];
  // Pads to offset 228 so the six floats that follow are four-byte aligned without hidden padding.
  uint8_t reserved227;
  float meanCarbonation;
  float minStrength;
  float estimatedStrength;
  float meanStrength;
  float stdDev;
  float correctionValue;
  // 71 areas of 16 one-byte readings: 1136 bytes, from 252 up to 1388.
  uint8_t readings[kMaxAreas][kReadingsPerArea];
  uint8_t areaAngle[kAreaSlots];
  uint8_t areaSurface[kAreaSlots];
  // Four bytes per area in quarter millimetres, negative for not measured; ClearArea sets the
  // first three to -1, and CarbonationMm turns 6 into 1.5 mm.
  int8_t carbonationReadings[kAreaSlots][4];
  int8_t areaCarbonation[kAreaSlots];
  // Fills 1913 to 1944 so the float arrays start on a multiple of four.
  uint8_t reserved1913[31];
  float meanRebound[kAreaSlots];
  float angleCorrection[kAreaSlots];
  float surfaceCorrection[kAreaSlots];
  float convertedStrength[kAreaSlots];
  float pumpedCorrection[kAreaSlots];
  float areaStrength[kAreaSlots];
  // Last array: 3744 + 75 × 4 = 4044, the record's full size.
  float coreStrength[kAreaSlots];
};

// Being trivially copyable and standard layout is what lets offsetof and whole-record byte copies
// be used on this struct.
static_assert(std::is_trivially_copyable_v<MemberRecord>);
static_assert(std::is_standard_layout_v<MemberRecord>);
static_assert(sizeof(MemberRecord) == 4044);
static_assert(offsetof(MemberRecord, name) == 0);
static_assert(offsetof(MemberRecord, shortName) == 47);
static_assert(offsetof(MemberRecord, castDate) == 56);
static_assert(offsetof(MemberRecord, kind) == 71);
static_assert(offsetof(MemberRecord, reserved72) == 72);
static_assert(offsetof(MemberRecord, testDate) == 80);
static_assert(offsetof(MemberRecord, designGrade) == 104);
static_assert(offsetof(MemberRecord, areaCount) == 108);
static_assert(offsetof(MemberRecord, reserved109) == 109);
static_assert(offsetof(MemberRecord, moisture) == 110);
static_assert(offsetof(MemberRecord, texture) == 111);
static_assert(offsetof(MemberRecord, angle) == 112);
static_assert(offsetof(MemberRecord, surface) == 113);
static_assert(offsetof(MemberRecord, standard) == 114);
static_assert(offsetof(MemberRecord, pumped) == 115);
static_assert(offsetof(MemberRecord, reserved116) == 116);
static_assert(offsetof(MemberRecord, floor) == 117);
static_assert(offsetof(MemberRecord, calibBeforeReadings) == 118);
static_assert(offsetof(MemberRecord, calibBeforeMeans) == 130);
static_assert(offsetof(MemberRecord, calibAfterReadings) == 134);
static_assert(offsetof(MemberRecord, calibAfterMeans) == 146);
static_assert(offsetof(MemberRecord, reserved150) == 150);
static_assert(offsetof(MemberRecord, instrumentModel) == 168);
static_assert(offsetof(MemberRecord, tableLookup) == 178);
static_assert(offsetof(MemberRecord, reserved179) == 179);
static_assert(offsetof(MemberRecord, perAreaFaces) == 180);
static_assert(offsetof(MemberRecord, reserved181) == 181);
static_assert(offsetof(MemberRecord, maxStrength10) == 182);
static_assert(offsetof(MemberRecord, correctionMode) == 184);
static_assert(offsetof(MemberRecord, calibBefore) == 185);
static_assert(offsetof(MemberRecord, calibAfter) == 186);
static_assert(offsetof(MemberRecord, instrumentNo) == 187);
static_assert(offsetof(MemberRecord, certificateNo) == 207);
static_assert(offsetof(MemberRecord, reserved227) == 227);
static_assert(offsetof(MemberRecord, meanCarbonation) == 228);
static_assert(offsetof(MemberRecord, minStrength) == 232);
static_assert(offsetof(MemberRecord, estimatedStrength) == 236);
static_assert(offsetof(MemberRecord, meanStrength) == 240);
static_assert(offsetof(MemberRecord, stdDev) == 244);
static_assert(offsetof(MemberRecord, correctionValue) == 248);
static_assert(offsetof(MemberRecord, readings) == 252);
static_assert(offsetof(MemberRecord, areaAngle) == 1388);
static_assert(offsetof(MemberRecord, areaSurface) == 1463);
static_assert(offsetof(MemberRecord, carbonationReadings) == 1538);
static_assert(offsetof(MemberRecord, areaCarbonation) == 1838);
static_assert(offsetof(MemberRecord, reserved1913) == 1913);
static_assert(offsetof(MemberRecord, meanRebound) == 1944);
static_assert(offsetof(MemberRecord, angleCorrection) == 2244);
static_assert(offsetof(MemberRecord, surfaceCorrection) == 2544);
static_assert(offsetof(MemberRecord, convertedStrength) == 2844);
static_assert(offsetof(MemberRecord, pumpedCorrection) == 3144);
static_assert(offsetof(MemberRecord, areaStrength) == 3444);
static_assert(offsetof(MemberRecord, coreStrength) == 3744);

// All 4044 bytes zero: the starting point of every member the system creates.
MemberRecord MakeEmptyMember();

// Carbonation byte (quarter millimetres, negative = not measured) as millimetres, or -1.
inline double CarbonationMm(int8_t quarters) { return quarters < 0 ? -1.0 : quarters * 0.25; }

}  // namespace korvane
