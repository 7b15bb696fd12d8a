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
  std::size_t first = static_cast<unsigned char>(grade[0]) >= 0x81 ? 2 : 1;
  if (first >= grade.size()) return 0;
  return static_cast<int>(LeadingInt(grade.substr(first)));
}

int DesignGradeIndex(const MemberRecord& m) {
  std::string_view grade = FieldText(m.designGrade);
  if (grade.size() >= 2 && grade[1] == '-') return -1;
  const int g = GradeNumber(m);
  return g >= 15 && g <= 80 ? (g - 15) / 5 : -1;
}

std::optional<long> MemberAgeInDays(const MemberRecord& m) {
  return AgeInDays(FieldText(m.castDate), FieldText(m.testDate));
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
