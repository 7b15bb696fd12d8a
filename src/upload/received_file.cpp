/*
 * Saves uploaded members as a new member data file, refusing an empty list before anything is
 * written.
 */
#include "upload/received_file.h"

#include "datafile/member_file.h"
#include "upload/upload_texts.h"

namespace korvane {

Status WriteReceivedMembers(const std::string& path, const ProjectInfo& project,
                            std::span<const MemberRecord> members) {
  if (members.empty()) return Error{std::string(kUploadTextNothingToSave)};
  const StaffNames noStaff{};
  return WriteMemberFile(path, noStaff, project, members);
}

}  // namespace korvane
