#pragma once
// Whether a statement came from a project: the lab, report number and project name it states
// are the project's, and its members are found as a run of consecutive members (a printed
// page, a report of all or of consecutive members) whose names begin as the statement lists
// them, and the canonical values of that run are digested again.
#include <span>
#include <string>
#include <vector>

#include "records/member_record.h"
#include "records/project_info.h"
#include "sign/signed_statement.h"

namespace korvane {

enum class ProjectMatch {
  Matches,         // a run of members gives the statement's digest
  ValuesDiffer,    // members of those names exist, but their values are not the signed ones
  MembersMissing,  // no run of members carries the listed names
};

ProjectMatch MatchProject(const Statement& statement, std::span<const MemberRecord> members);

// A field of the statement that the project holds otherwise (texts in UTF-8).
struct FieldDifference {
  std::string field;  // "检测单位", "报告编号", "工程名称"
  std::string stated;
  std::string inProject;
};

struct ProjectComparison {
  std::vector<FieldDifference> fields;  // in the statement's order
  ProjectMatch members = ProjectMatch::MembersMissing;
  bool Matches() const { return fields.empty() && members == ProjectMatch::Matches; }
};

// The fields compared as the signer writes them from the project, and the members.
ProjectComparison CompareWithProject(const Statement& statement, const ProjectInfo& project,
                                     std::span<const MemberRecord> members);

}  // namespace korvane
