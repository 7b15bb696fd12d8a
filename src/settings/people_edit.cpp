/*
 * Builds person records and edits a people list. Each edit works on a copy, writes that copy
 * through SavePeople, and replaces the caller's list only when the write succeeds.
 */
#include "settings/people_edit.h"

#include <vector>

#include "records/gbk_text.h"
#include "settings/people_file.h"

namespace korvane {

PersonRecord MakePerson(std::string_view gbkName, std::string_view gbkNumber, bool hasSignature) {
  PersonRecord p{};
  SetFieldGbk(p.name, gbkName);
  SetFieldGbk(p.personNo, gbkNumber);
  p.hasSignature = hasSignature ? 1 : 0;
  return p;
}

void RemovePeopleWithNumber(PeopleList& people, std::string_view gbkNumber) {
  // The number field's text must equal gbkNumber exactly, and every matching row goes, not just
  // the first.
  std::erase_if(people, [&](const PersonRecord& p) { return FieldText(p.personNo) == gbkNumber; });
}

Status AddPerson(PeopleList& people, const PersonRecord& person, const std::string& path) {
  PeopleList changed = people;
  changed.push_back(person);
  Status saved = SavePeople(path, changed);
  // A successful Status tests true; on failure the caller's list is left as it was.
  if (saved) people = std::move(changed);
  return saved;
}

Status RemovePeople(PeopleList& people, std::span<const std::string> gbkNumbers,
                    const std::string& path) {
  PeopleList changed = people;
  // Duplicate numbers in gbkNumbers are harmless, since a second pass finds nothing left to
  // remove.
  for (const std::string& number : gbkNumbers) RemovePeopleWithNumber(changed, number);
  Status saved = SavePeople(path, changed);
  if (saved) people = std::move(changed);
  return saved;
}

}  // namespace korvane
