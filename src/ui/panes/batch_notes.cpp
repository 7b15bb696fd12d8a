#include "ui/panes/batch_notes.h"

#include "records/gbk_text.h"

namespace korvane {
// Compares every ticked member with the first valid one. Indices outside the list are skipped, so
// fewer than two valid ticks give an empty text. Design grades are compared as field texts.
std::string BatchMixWarning(std::span<const MemberRecord> members, std::span<const int> ticked) {
  const MemberRecord* first = nullptr;
  bool grades = false;
  bool standards = false;
  for (int i : ticked) {
    if (i < 0 || i >= static_cast<int>(members.size())) continue;
    const MemberRecord& m = members[static_cast<std::size_t>(i)];
    if (!first) {
      first = &m;
      continue;
    }
    grades |= FieldText(m.designGrade) != FieldText(first->designGrade);
    standards |= m.standard != first->standard;
  }
  if (grades && standards) return "注意：所选构件的设计等级和规程不同";
  if (grades) return "注意：所选构件的设计等级不同";
  if (standards) return "注意：所选构件的规程不同";
  return {};
}

}  // namespace korvane
