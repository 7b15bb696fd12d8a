#pragma once
// Reading the readings grid back into a member record.

#include "records/member_record.h"

namespace korvane {

class ReadingsGridModel;

// Reads the grid into `copy` (a copy of the current member): the number of areas from the
// rows (at least 1), each row's readings, its measurements when they are shown, and its core
// strength; the short name follows the name. The member panel's fields are not read back:
// every panel change is stored at once, so the record already holds them. An area's depth is
// left as the edit rules set it, and a core cell still showing the stored value keeps the
// stored number rather than its one-decimal text.
void GridToMember(const ReadingsGridModel& grid, MemberRecord& copy);

}  // namespace korvane
