#pragma once
// The anvil calibration block of a member: three readings and a mean for each of four angle
// rows, before and after use. Row means follow the readings typed; a typed mean sets the
// row's three readings.

#include <cstdint>
#include <optional>
#include <string>

#include "document/random_source.h"
#include "records/member_record.h"

namespace korvane {

inline constexpr int kCalibrationRows = 4;  // 0°, 90°, 180°, 270°
inline constexpr int kMaxCalibrationValue = 127;  // the block holds signed bytes

// A typed value: the leading whole number, kept within 0 … 127.
uint8_t CalibrationValueFromText(const char* text);

// Reading i (0 … 2) of a row; the row mean becomes the rounded mean of its three readings.
void SetCalibrationReading(MemberRecord& m, bool after, int row, int i, uint8_t value);
// The row mean; the three readings of the row take the same value.
void SetCalibrationMean(MemberRecord& m, bool after, int row, uint8_t value);
// The calibration value of the block before or after use: the mean of the row means that
// were taken (rows left at 0 do not count), rounded; nullopt when no row was taken.
std::optional<int> CalibrationResult(const MemberRecord& m, bool after);
// 率定值(前/后) follow the block: each becomes its calibration result when that lies within
// the 78 … 82 the value list holds; otherwise it stays and the text says why (empty when
// both follow).
std::string FollowCalibrationBlock(MemberRecord& m);

// 随机: reseeds the generator; all 24 readings become random readings around centre, and
// each row mean the mean of its readings truncated.
void FillRandomCalibration(MemberRecord& m, int centre, int deviation, RandomSource& random);

}  // namespace korvane
