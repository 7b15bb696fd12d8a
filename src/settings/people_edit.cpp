#include "settings/people_edit.h"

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
  for (std::size_t i = 0; i < people.size(); ++i) {
    if (FieldText(people[i].personNo) == gbkNumber) people.erase(people.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

Status AddPerson(PeopleList& people, const PersonRecord& person, const std::string& path) {
  PeopleList changed = people;
  changed.push_back(person);
  Status saved = SavePeople(path, changed);
  if (saved) people = std::move(changed);
  return saved;
}

Status RemovePeople(PeopleList& people, std::span<const std::string> gbkNumbers,
                    const std::string& path) {
  PeopleList changed = people;
  for (const std::string& number : gbkNumbers) RemovePeopleWithNumber(changed, number);
  Status saved = SavePeople(path, changed);
  if (saved) people = std::move(changed);
  return saved;
}

}  // namespace korvane
