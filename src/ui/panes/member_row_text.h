#pragma once
// The texts of a member list row (UTF-8): 序号, 构件名称, 测区, 强度, 等级, 百分比, 龄期 and
// whether the strength reaches the design grade (符合/不符合).

#include <array>
#include <string>

#include "records/member_record.h"

namespace korvane {

inline constexpr int kMemberListColumns = 8;
inline constexpr int kVerdictColumn = 7;
using MemberRowTexts = std::array<std::string, kMemberListColumns>;

// The row of member index as the list always shows it.
MemberRowTexts MemberRowText(const MemberRecord& m, int index);

// The row written right after a member was added with 增加构件, until the row is next
// updated: strengths outside the standard's range [low, high] are shown against the range,
// and only when carbonationClass is above 2.
MemberRowTexts AddedMemberRowText(const MemberRecord& m, int index, double low, double high,
                                  int carbonationClass);

// Age column: test date minus casting date in days, "---" when unknown or not positive.
std::string AgeText(const MemberRecord& m);

}  // namespace korvane
