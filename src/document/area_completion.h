#pragma once
// 补全测区: brings every member with fewer test areas up to a target count.

#include "document/app_state.h"
#include "records/member_record.h"

namespace korvane {

// Appends n empty test areas (at most up to 71): readings 0, no core strength, carbonation
// not measured. The three carbonation measurements are cleared to "not measured" when the
// grid shows them and otherwise keep what the record holds at those positions.
void AppendEmptyAreas(MemberRecord& m, int n, bool measurementsShown);

// For every member in list order with fewer than target areas: make it current and append
// the missing areas through the edit path. The last member completed stays current.
// Returns the number of members completed.
int CompleteAreas(AppState& state, int target);

}  // namespace korvane
