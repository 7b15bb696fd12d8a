#pragma once
// The one path every member edit takes: copy the record, change the copy, evaluate it, store
// it back (which marks the document modified and notifies the views).

#include <functional>

#include "document/app_state.h"
#include "records/member_record.h"

namespace korvane {

// Applies change to a copy of member index, evaluates it with the stored correction and
// stores it. Does nothing for an index outside the list.
void EditMember(AppState& state, int index, const std::function<void(MemberRecord&)>& change);

// The member a new document starts with: all zero, named "构件1", one test area.
MemberRecord MakeStartMember();

// Replaces the members by the single start member (no path, nothing modified).
void ResetToStartMember(AppState& state);

}  // namespace korvane
