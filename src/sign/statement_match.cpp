/*
 * Decides whether a signed statement describes a project. MatchProject slides a window of
 * memberCount consecutive members over the project. It keeps windows whose first names equal the
 * listed names and recomputes each one's canonical digest. CompareWithProject also records
 * differences in lab, report number and project name; the issue date is not compared.
 */
#include "sign/statement_match.h"

#include <vector>

#include "records/gbk_text.h"

namespace korvane {

ProjectMatch MatchProject(const Statement& st, std::span<const MemberRecord> members) {
  const std::size_t n = members.size();
  const std::size_t count = static_cast<std::size_t>(st.memberCount);
  ProjectMatch best = ProjectMatch::MembersMissing;
  // A count of zero, or more members than the project holds, gives MembersMissing at once.
  if (count == 0 || count > n) return best;
  // With 10 members and a count of 4, the windows start at 0 through 6.
  for (std::size_t start = 0; start + count <= n; ++start) {
    bool named = true;
    // ParseStatement refuses more listed members than memberCount, so start + i stays inside the
    // window.
    for (std::size_t i = 0; i < st.listed.size() && named; ++i) {
      named = ShownMemberOf(members[start + i]).name == st.listed[i].name;
    }
    if (!named) continue;
    std::vector<const MemberRecord*> run;
    for (std::size_t i = 0; i < count; ++i) run.push_back(&members[start + i]);
    // The first window whose digest matches wins. A name match without a digest match only
    // downgrades the result to ValuesDiffer.
    if (CanonicalValuesDigest(run) == st.valuesDigest) return ProjectMatch::Matches;
    best = ProjectMatch::ValuesDiffer;
  }
  return best;
}

ProjectComparison CompareWithProject(const Statement& st, const ProjectInfo& project,
                                     std::span<const MemberRecord> members) {
  ProjectComparison c;
  auto compare = [&](const char* field, const std::string& stated, const std::string& inProject) {
    if (stated != inProject) c.fields.push_back({field, stated, inProject});
  };
  // As DocumentSigner::Sign takes them from the project.
  compare("检测单位", st.lab, FieldUtf8(project.testingBody));
  compare("报告编号", st.reportNo, FieldUtf8(project.reportNo));
  compare("工程名称", st.project, FieldUtf8(project.projectName));
  c.members = MatchProject(st, members);
  return c;
}

}  // namespace korvane
