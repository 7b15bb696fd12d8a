/*
 * Counts members lacking a kind or a design grade, and words a reminder from that count. An empty
 * reminder means there is nothing to remind of.
 */
#include "document/unset_fields.h"

#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {

int MembersWithUnsetFields(const MemberList& members) {
  int count = 0;
  for (const MemberRecord& m : members) {
    const bool kindUnset = ListText(kMemberKinds, m.kind).empty();
    const bool gradeUnset = DesignGradeIndex(m) < 0;
    // A member counts once even with both unset: three members, one lacking a kind and one lacking
    // both, count 2.
    count += kindUnset || gradeUnset ? 1 : 0;
  }
  return count;
}

std::string UnsetFieldsReminder(const MemberList& members) {
  const int count = MembersWithUnsetFields(members);
  if (count == 0) return {};
  return std::to_string(count) + "个构件尚未设置构件类型或设计等级（回弹仪不传送这两项），"
         "请在构件数据中逐一设置；设置之前不显示与设计等级的百分比。";
}

}  // namespace korvane
