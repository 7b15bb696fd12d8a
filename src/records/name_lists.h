#pragma once
// Texts shown for the index bytes of a member record (UTF-8; the records hold indexes).

#include <array>
#include <string>
#include <string_view>

namespace korvane {

inline constexpr std::array<std::string_view, 5> kMemberKinds = {"梁", "柱", "墙", "板", "其他"};
// A kind byte outside the list means the kind was never set (members received from the
// instrument, which does not send one); every list shows it as no entry.
inline constexpr int kKindNotSet = 0xFF;
// The design grade text that means "no grade"; members without one get no percentage.
inline constexpr std::string_view kGradeNotSet = "C--";
inline constexpr std::array<std::string_view, 9> kAngles = {
    "向上90", "向上60", "向上45", "向上30", "水平0", "向下30", "向下45", "向下60", "向下90"};
inline constexpr int kHorizontalAngle = 4;
inline constexpr std::array<std::string_view, 13> kThirteenStepAngles = {
    "向上90", "向上75", "向上60", "向上45", "向上30", "向上15", "水平0",
    "向下15", "向下30", "向下45", "向下60", "向下75", "向下90"};
inline constexpr std::array<std::string_view, 3> kSurfaces = {"侧面", "表面", "底面"};
inline constexpr std::array<std::string_view, 2> kMoistures = {"干燥", "潮湿"};
inline constexpr std::array<std::string_view, 2> kTextures = {"光洁", "粗糙"};
inline constexpr int kDesignGradeCount = 14;

// Calibration value index 0..4 is shown as 78..82.
inline int CalibrationValue(int index) { return index + 78; }
// Design grade entry k is C(15 + 5k).
inline std::string DesignGradeText(int k) { return std::string("C").append(std::to_string(15 + 5 * k)); }

// Text of an index into a list, or the empty text when the index is outside it.
template <std::size_t N>
std::string_view ListText(const std::array<std::string_view, N>& list, int index) {
  return index >= 0 && index < static_cast<int>(N) ? list[index] : std::string_view();
}

}  // namespace korvane
