#pragma once
// What a typed value means: how typed readings, carbonation depths and core strengths become
// record values, wherever they are typed (the readings grid, the readings input dialog). Depths
// are handled in thousandths of a millimetre while parsing and stored in quarter millimetres
// (signed bytes, -1 = not measured).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvane {

// The fields a value can be typed into.
enum class EntryField : uint8_t {
  Reading,          // one of the 16 rebound readings
  Measurement,      // one of the three carbonation measurements
  AreaCarbonation,  // 碳化平均: three measurements are generated around the typed mean
  CalcCarbonation,  // 碳化计算: the area depth and its three measurements
  CoreStrength,     // 芯样强度
};

inline constexpr long kMaxDepthThousandths = 30000;  // 30.0 mm, the deepest depth that can be entered
inline constexpr long kQuarterMm = 250;              // thousandths per stored unit

// The Guizhou standards (21, 22) keep entered depths on a 0.25 mm grid, the others on 0.5 mm.
inline bool UsesQuarterMillimetreGrid(int standard) { return standard == 21 || standard == 22; }

// A typed depth in thousandths of a millimetre, cut toward zero and capped at 30000; nothing
// when the text does not begin with a digit.
std::optional<long> TypedDepthThousandths(std::string_view text);

// To a multiple of 250: a remainder of 125 or more rounds up.
long RoundToQuarterMillimetre(long thousandths);
// To a multiple of 500: a remainder up to 250 rounds down, from 251 up.
long RoundToHalfMillimetre(long thousandths);

// A carbonation measurement cell: nothing for a text without a leading digit, otherwise the
// depth on the 0.25 mm grid.
std::optional<long> MeasurementThousandths(std::string_view text);

// 碳化平均 and 碳化计算: -250 for a text without a leading digit, otherwise the depth on the
// grid of the standard.
long EnteredDepthThousandths(std::string_view text, int standard);

// The area's depth from its three measurements (quarter millimetres, negative = not
// measured): their mean in hundredths of a millimetre put on the 0.5 mm grid, a quarter
// going to the even half millimetre. With no measurement the current value is returned.
int8_t AreaDepthFromMeasurements(std::span<const int8_t, 3> measurements, int8_t current);

// A shown measurement text read back into the record: "--" (any text without a leading digit)
// gives -1, otherwise the depth in quarter millimetres.
int8_t MeasurementFromCell(std::string_view text);

// 芯样强度: the number; above 99 it is 99, below 0.00001 it becomes -1 (no core).
float CoreStrengthFromText(std::string_view text);

// A rebound reading: the whole number, 100 or more gives 99, negative gives 0.
uint8_t ReadingFromText(std::string_view text);

// The spread of the three measurements generated for a typed 碳化平均 of q quarter
// millimetres: m is drawn from 0 .. limit, where limit keeps q - m and q + m between 0 and
// 30.0 mm (q - 1 at most, as the rule has it, and no more than the room above q).
int GeneratedSpreadLimit(int q);

// What a field accepts while it is typed (a regular expression that an empty text matches
// too: it clears the field), so no typed value is changed silently when the edit ends.
std::string_view EntryPattern(EntryField field);
// What a field holds, in the words the refusal of a keystroke uses (UTF-8).
std::string_view EntryRange(EntryField field);

}  // namespace korvane
