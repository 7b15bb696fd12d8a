#pragma once
// 补全测区: brings every member with fewer test areas up to a target count.

#include <vector>

#include "document/app_state.h"
#include "document/ui_port.h"
#include "records/member_record.h"

namespace korvane {

// Appends n empty test areas (at most up to 71): readings 0, no core strength, carbonation
// not measured (the area and its three measurements). The measured areas keep their depths,
// so the member's depth stays the mean of the areas measured.
void AppendEmptyAreas(MemberRecord& m, int n);

// For each of the given members (list order) with fewer than target areas: make it current and
// append the missing areas through the edit path. The last member completed stays current.
// Returns the number of members completed.
int CompleteAreas(AppState& state, int target, const std::vector<int>& members);

// 补全构件测区 as the user starts it on the members pointed at (the ticked ones, else the
// selected rows, else the current member). When it would change any member other than the
// current one it first asks, naming how many; afterwards the status line says what changed.
// Returns the number of members completed.
int CompleteAreasCommand(AppState& state, UiPort& ui, int target, std::vector<int> members);

}  // namespace korvane
