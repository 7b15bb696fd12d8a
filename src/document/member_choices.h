#pragma once
// Per-member settings chosen in small dialogs: the strength correction (amount or factor)
// and the standard.

#include <optional>
#include <string_view>

#include "document/app_state.h"

namespace korvane {

inline constexpr std::string_view kMsgFactorOutOfRange = "芯样修正系数值过大，请重新输入";
inline constexpr std::string_view kMsgAmountOutOfRange = "芯样修正量值过大，请重新输入";

// The refusal of a correction: a factor outside 0.5 … 2, an amount outside -20 … 50. Nothing
// when it can be stored.
std::optional<std::string_view> CheckStrengthCorrection(int mode, float value);

// Stores the correction into member index and evaluates it with the stored correction.
void SetStrengthCorrection(AppState& state, int index, int mode, float value);

// The standard as a selection can show it: one outside the catalogue is the default.
int SelectableStandard(int stored);

// Stores the standard into member index and evaluates it.
void SetMemberStandard(AppState& state, int index, int standard);

}  // namespace korvane
