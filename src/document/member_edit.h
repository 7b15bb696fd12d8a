#pragma once
// The one path every member edit takes: copy the record, change the copy, evaluate it, store
// it back (which marks the document modified and notifies the views).

#include <functional>

#include "calc/evaluate_member.h"
#include "document/app_state.h"
#include "records/member_record.h"

namespace korvane {

// Applies change to a copy of member index, evaluates it and stores it. With request
// kDeriveCorrection (a core strength was entered) the correction is derived from the cores
// and then applied as the stored one. Does nothing for an index outside the list.
void EditMember(AppState& state, int index, const std::function<void(MemberRecord&)>& change,
                int request = kUseStoredCorrection);

// The member a new document starts with: all zero, named "构件1", one empty test area whose
// carbonation is not measured.
MemberRecord MakeStartMember();

// Replaces the members by the single start member (no path, nothing modified).
void ResetToStartMember(AppState& state);

}  // namespace korvane
