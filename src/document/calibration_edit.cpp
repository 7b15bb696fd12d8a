/*
 * Edits the calibration block of a member: three readings and a mean per row, in one block for
 * before use and one for after. Typing a reading recomputes the row mean, and typing a mean
 * overwrites the row's readings. CalibrationResult averages the rows that were taken.
 * FollowCalibrationBlock turns those results into the stored calibration values, or explains why a
 * value was left unchanged.
 */
#include "document/calibration_edit.h"

#include <algorithm>

#include "calc/round_half_even.h"
#include "document/random_fill.h"
#include "records/name_lists.h"
#include "records/number_text.h"

namespace korvane {
namespace {

// Returns a reference to the before or after readings array, so callers write into the record
// itself.
uint8_t (&Readings(MemberRecord& m, bool after))[kCalibrationRows][3] {
  return after ? m.calibAfterReadings : m.calibBeforeReadings;
}
uint8_t (&Means(MemberRecord& m, bool after))[kCalibrationRows] {
  return after ? m.calibAfterMeans : m.calibBeforeMeans;
}

bool ValidRow(int row) { return row >= 0 && row < kCalibrationRows; }

}  // namespace

uint8_t CalibrationValueFromText(const char* text) {
  // A null text is read as empty. The leading whole number is clamped, so "200" gives 127 and a
  // negative value gives 0.
  return static_cast<uint8_t>(std::clamp<long>(LeadingInt(text ? text : ""), 0, kMaxCalibrationValue));
}

void SetCalibrationReading(MemberRecord& m, bool after, int row, int i, uint8_t value) {
  if (!ValidRow(row) || i < 0 || i > 2) return;
  auto& readings = Readings(m, after)[row];
  readings[i] = value;
  const int sum = readings[0] + readings[1] + readings[2];
  // The mean is rounded: readings 80, 81 and 81 sum to 242, and 242 / 3 = 80.67 becomes 81.
  Means(m, after)[row] = static_cast<uint8_t>(RoundHalfEven(sum / 3.0, 0));
}

void SetCalibrationMean(MemberRecord& m, bool after, int row, uint8_t value) {
  if (!ValidRow(row)) return;
  Means(m, after)[row] = value;
  for (auto& r : Readings(m, after)[row]) r = value;
}

void FillRandomCalibration(MemberRecord& m, int centre, int deviation, RandomSource& random) {
  // Reseeding first means each fill starts a fresh sequence.
  random.Reseed();
  for (bool after : {false, true}) {
    for (int row = 0; row < kCalibrationRows; ++row) {
      auto& readings = Readings(m, after)[row];
      for (auto& r : readings) {
        // Each reading is capped at 127 so that it fits the block.
        r = std::min<uint8_t>(RandomReading(random, centre, deviation), kMaxCalibrationValue);
      }
      // This mean is truncated, not rounded: 80, 81 and 81 give 80 here, while typing the same
      // readings gives 81.
      Means(m, after)[row] = static_cast<uint8_t>((readings[0] + readings[1] + readings[2]) / 3);
    }
  }
}

std::optional<int> CalibrationResult(const MemberRecord& m, bool after) {
  const uint8_t* means = after ? m.calibAfterMeans : m.calibBeforeMeans;
  int sum = 0;
  int rows = 0;
  for (int row = 0; row < kCalibrationRows; ++row) {
    // A row mean of 0 means the row was not taken. For example, means of 80, 81, 0 and 0 give 161
    // / 2 = 80.5, which rounds half-even to 80.
    if (means[row] == 0) continue;
    sum += means[row];
    ++rows;
  }
  if (rows == 0) return std::nullopt;
  return static_cast<int>(RoundHalfEven(static_cast<double>(sum) / rows, 0));
}

std::string FollowCalibrationBlock(MemberRecord& m) {
  std::string note;
  for (bool after : {false, true}) {
    const auto value = CalibrationResult(m, after);
    if (!value) continue;
    // Inside the range the value is stored as an offset from CalibrationValue(0); for example,
    // CalibrationValue(0) + 2 is stored as 2.
    if (*value >= CalibrationValue(0) && *value <= CalibrationValue(4)) {
      (after ? m.calibAfter : m.calibBefore) = static_cast<uint8_t>(*value - CalibrationValue(0));
    } else {
      if (!note.empty()) note += "；";
      note += std::string(after ? "检测后" : "检测前") + "率定值" + std::to_string(*value) +
              "不在78～82之内，回弹仪需检定，率定值未改";
    }
  }
  return note;
}

}  // namespace korvane
