/*
 * Checks and stores a member's strength correction and its standard. Each change goes through
 * EditMember, so the member is re-evaluated and stored back.
 */
#include "document/member_choices.h"

#include "calc/standards_catalogue.h"
#include "calc/strength_correction.h"
#include "document/member_edit.h"

namespace korvane {

std::optional<std::string_view> CheckStrengthCorrection(int mode, float value) {
  if (mode == kCorrectionFactor) {
    // The bounds are inclusive, so a factor of exactly 0.5 or 2 passes; any mode other than the
    // factor is checked as an amount.
    if (value > 2.0f || value < 0.5f) return kMsgFactorOutOfRange;
  } else {
    if (value > 50.0f || value < -20.0f) return kMsgAmountOutOfRange;
  }
  return std::nullopt;
}

void SetStrengthCorrection(AppState& state, int index, int mode, float value) {
  EditMember(state, index, [&](MemberRecord& m) {
    // Any mode other than the factor is stored as an amount, just as CheckStrengthCorrection
    // treats it.
    m.correctionMode = static_cast<int8_t>(mode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount);
    m.correctionValue = value;
  });
}

int SelectableStandard(int stored) {
  return stored >= 0 && stored < kStandardCount ? stored : kDefaultStandard;
}

void SetMemberStandard(AppState& state, int index, int standard) {
  // An out-of-catalogue standard leaves the member untouched and not re-evaluated.
  if (standard < 0 || standard >= kStandardCount) return;
  EditMember(state, index, [&](MemberRecord& m) { m.standard = static_cast<int8_t>(standard); });
}

}  // namespace korvane
