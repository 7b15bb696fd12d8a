#pragma once
// The members received from the hammer written as a new member data file: the project
// information of the open document, no personnel names, the members in the order they came.

#include <span>
#include <string>

#include "records/member_record.h"
#include "records/project_info.h"
#include "records/result.h"

namespace korvane {

// Safe save (the file is replaced only when complete). A file without members could never
// be opened again, so an empty list is refused and nothing is written.
Status WriteReceivedMembers(const std::string& path, const ProjectInfo& project,
                            std::span<const MemberRecord> members);

}  // namespace korvane
