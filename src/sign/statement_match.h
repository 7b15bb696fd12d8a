#pragma once
// Whether a statement's values came from a project: its members are looked for as a run of
// consecutive members (a printed page, a report of all or of consecutive members) whose names
// begin as the statement lists them, and the canonical values of that run are digested again.
#include <span>

#include "records/member_record.h"
#include "sign/signed_statement.h"

namespace korvane {

enum class ProjectMatch {
  Matches,         // a run of members gives the statement's digest
  ValuesDiffer,    // members of those names exist, but their values are not the signed ones
  MembersMissing,  // no run of members carries the listed names
};

ProjectMatch MatchProject(const Statement& statement, std::span<const MemberRecord> members);

}  // namespace korvane
