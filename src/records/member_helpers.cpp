/*
 * Names, reads and resizes single member records: GBK naming (converting UTF-8 first), the
 * design-grade number and list entry, the age from the two date texts, and blanking test areas.
 * SetAreaCount clears each slot through ClearArea as it comes into or leaves use.
 */
#include "records/member_helpers.h"

#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/number_text.h"

namespace korvane {

MemberRecord MakeEmptyMember() {
  MemberRecord m;
  std::memset(&m, 0, sizeof m);
  return m;
}

void NameNewMemberGbk(MemberRecord& m, std::string_view gbkName) {
  SetFieldGbk(m.name, gbkName);
  SetFieldGbk(m.shortName, TruncateGbk(FieldText(m.name), kShortNameBytes));
}

Status NameNewMemberUtf8(MemberRecord& m, std::string_view utf8Name) {
  auto gbk = Utf8ToGbk(utf8Name);
  if (!gbk) return Error{gbk.error()};
  NameNewMemberGbk(m, *gbk);
  return Status::Ok();
}

int GradeNumber(const MemberRecord& m) {
  std::string_view grade = FieldText(m.designGrade);
  if (grade.empty()) return 0;
  // A lead byte of 0x81 or above starts a two-byte GBK character, so the number begins after it;
  // "C30" starts at 1 and gives 30.
  std::size_t first = static_cast<unsigned char>(grade[0]) >= 0x81 ? 2 : 1;
  if (first >= grade.size()) return 0;
  return static_cast<int>(LeadingInt(grade.substr(first)));
}

int DesignGradeIndex(const MemberRecord& m) {
  std::string_view grade = FieldText(m.designGrade);
  if (grade.size() >= 2 && grade[1] == '-') return -1;
  const int g = GradeNumber(m);
  // C30 gives (30 - 15) / 5 = 3, the entry DesignGradeText(3) shows as C30.
  return g >= 15 && g <= 80 ? (g - 15) / 5 : -1;
}

std::optional<long> MemberAgeInDays(const MemberRecord& m) {
  return AgeInDays(FieldText(m.castDate), FieldText(m.testDate));
}

void ClearArea(MemberRecord& m, int area) {
  if (area < 0 || area >= kMaxAreas) return;
  for (auto& reading : m.readings[area]) reading = 0;
  m.coreStrength[area] = -1.0f;
  for (int k = 0; k < 3; ++k) m.carbonationReadings[area][k] = -1;
  m.areaCarbonation[area] = -1;
}

void SetAreaCount(MemberRecord& m, int count) {
  // An area count of 0 (a record never filled in) has no area in use yet.
  const int old = m.areaCount > kMaxAreas ? kMaxAreas : m.areaCount;
  const int target = count < 1 ? 1 : (count > kMaxAreas ? kMaxAreas : count);
  // Growing from 2 to 5 areas clears slots 2 to 4 here, and shrinking from 5 to 2 clears the same
  // slots in the next loop; at most one of the two loops runs.
  for (int a = old; a < target; ++a) ClearArea(m, a);
  for (int a = target; a < old; ++a) ClearArea(m, a);
  m.areaCount = static_cast<uint8_t>(target);
}

bool HasReadings(const MemberRecord& m) {
  for (const auto& area : m.readings) {
    for (uint8_t r : area) {
      if (r > 0) return true;
    }
  }
  return false;
}

}  // namespace korvane
