#pragma once
// Fields the inspector still has to fill in: members received from the instrument come
// without a kind and a design grade, and must not be judged against an invented grade.

#include <string>

#include "records/member_list.h"

namespace korvane {

// Members whose kind or design grade is not set.
int MembersWithUnsetFields(const MemberList& members);

// The reminder shown after such members were received; empty when every member is complete.
std::string UnsetFieldsReminder(const MemberList& members);

}  // namespace korvane
