#include "document/member_edit.h"

#include "calc/evaluate_member.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {

void EditMember(AppState& state, int index, const std::function<void(MemberRecord&)>& change,
                int request) {
  Document& doc = state.document;
  if (index < 0 || index >= doc.members().GetSize()) return;
  MemberRecord copy = doc.members().GetAt(index);
  change(copy);
  EvaluateMember(copy, request, state.calc);
  if (request == kDeriveCorrection) EvaluateMember(copy, kUseStoredCorrection, state.calc);
  doc.StoreMember(index, copy);
}

MemberRecord MakeStartMember() {
  MemberRecord m = MakeEmptyMember();
  // The start member gets its name only; shortName stays empty.
  (void)SetFieldUtf8(m.name, "构件1");
  SetAreaCount(m, 1);  // its one area not measured until a depth is typed
  m.meanCarbonation = -1.0f;  // as an evaluation gives it: no depth, not 0.0 mm
  m.standard = kDefaultStandard;  // the national standard, whose tables are built in
  return m;
}

void ResetToStartMember(AppState& state) {
  state.document.ResetMembers({MakeStartMember()});
}

}  // namespace korvane
