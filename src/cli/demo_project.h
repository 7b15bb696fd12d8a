#pragma once
// A realistic demonstration project: project information, personnel, and members of several
// kinds and standards with naturally spread readings, carbonation and a few cores.

#include <cstdint>
#include <vector>

#include "records/member_record.h"
#include "records/project_info.h"

namespace korvane::cli {

struct DemoProject {
  ProjectInfo project{};
  StaffNames staff{};
  std::vector<MemberRecord> members;  // not yet evaluated
};

DemoProject MakeDemoProject(int memberCount, uint32_t seed);

}  // namespace korvane::cli
