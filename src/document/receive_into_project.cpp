/*
 * Adds received members to the open document. It names them against the existing members,
 * evaluates each one, then stores them, reusing slot 0 when the project is only the untouched
 * blank form. The returned count is what ReceivedIntoProjectStatus reports.
 */
#include "document/receive_into_project.h"

#include <span>

#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "records/member_helpers.h"

namespace korvane {

bool IsUntouchedBlankProject(const Document& doc) {
  return doc.members().GetSize() == 1 && !HasReadings(doc.members().ElementAt(0)) && !doc.dataModified() &&
         doc.currentPath().empty();
}

int ReceiveIntoProject(AppState& state, std::vector<MemberRecord> received, const ReceivedNaming& naming) {
  // Empty input changes nothing, the current member included.
  if (received.empty()) return 0;
  Document& doc = state.document;
  const bool replaceBlank = IsUntouchedBlankProject(doc);
  if (replaceBlank) {
    // Names are set against an empty list, because the blank member is being replaced and its name
    // must not raise the numbers.
    NameReceivedMembers(received, MemberList{}, naming);
  } else {
    NameReceivedMembers(received, doc.members(), naming);
  }
  {
    // The RulePass lives only for the evaluation loop, which ends before the document changes.
    RulePass pass(state.calc.cache);
    for (MemberRecord& m : received) EvaluateMember(m, kUseStoredCorrection, state.calc);
  }
  // The blank form is replaced in place, never removed first: the views never see a project
  // without a member.
  const int first = replaceBlank ? 0 : doc.members().GetSize();
  if (replaceBlank) doc.StoreMember(0, received.front());
  // When slot 0 was reused, subspan(1) appends the rest; otherwise all of them follow the existing
  // members.
  doc.AppendMembers(std::span<const MemberRecord>(received).subspan(replaceBlank ? 1 : 0));
  doc.SetCurrent(first);
  return static_cast<int>(received.size());
}

std::string ReceivedIntoProjectStatus(int count) {
  return "已把" + std::to_string(count) + "个构件接收到当前项目（尚未保存）。";
}

}  // namespace korvane
