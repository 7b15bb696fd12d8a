/*
 * Copies a chosen set of fields from one source member into a list of target members. Each field
 * has a bit in the mask, and some bits carry several fields, such as the four surface fields.
 * Every target goes through EditMember, so it is evaluated and stored like any other edit. One
 * rule pass spans the whole list.
 */
#include "document/apply_to_members.h"

#include <cstring>

#include "calc/rule_cache.h"
#include "document/member_edit.h"

namespace korvane {
namespace {

// The template ties both arrays to the same length N, so the whole field is copied, including the
// bytes after any terminator, and a mismatch in size does not compile.
template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  std::memcpy(to, from, N);
}

}  // namespace

void CopyChosenFields(MemberRecord& t, const MemberRecord& s, unsigned fields) {
  if (fields & kApplyCastDate) CopyField(t.castDate, s.castDate);
  if (fields & kApplyTestDate) CopyField(t.testDate, s.testDate);
  if (fields & kApplyGrade) CopyField(t.designGrade, s.designGrade);
  if (fields & kApplyFloor) t.floor = s.floor;
  if (fields & kApplyModel) CopyField(t.instrumentModel, s.instrumentModel);
  if (fields & kApplyNumber) CopyField(t.instrumentNo, s.instrumentNo);
  if (fields & kApplyCertificate) CopyField(t.certificateNo, s.certificateNo);
  if (fields & kApplyCalibration) {
    t.calibBefore = s.calibBefore;
    t.calibAfter = s.calibAfter;
  }
  if (fields & kApplySurface) {
    t.surface = s.surface;
    t.moisture = s.moisture;
    t.angle = s.angle;
    t.texture = s.texture;
  }
  if (fields & kApplyPumped) t.pumped = s.pumped;
  if (fields & kApplyStandard) t.standard = s.standard;
  if (fields & kApplyKind) t.kind = s.kind;
}

void ApplyToMembers(AppState& state, std::span<const int> targets, const MemberRecord& source,
                    unsigned fields) {
  // The source may be one of the targets: work from a copy taken before the first store.
  const MemberRecord from = source;
  // The pass stays open until every target has been edited, so each rule file is looked at once
  // rather than once per target.
  RulePass pass(state.calc.cache);  // one look at each rule file for all the targets
  for (int index : targets) {
    // The mask is applied even when it is zero, so each target is still evaluated and stored.
    EditMember(state, index, [&](MemberRecord& m) { CopyChosenFields(m, from, fields); });
  }
}

}  // namespace korvane
