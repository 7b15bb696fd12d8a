#pragma once
// Changes to the people list, each written to people.info at once. A write that fails leaves
// the list in memory as it was, so what is shown never differs from the file.

#include <span>
#include <string>
#include <string_view>

#include "records/result.h"
#include "settings/person_record.h"

namespace korvane {

// A zeroed record with the name (at most 9 bytes) and number (at most 19) cut at a whole
// character, and the signature flag.
PersonRecord MakePerson(std::string_view gbkName, std::string_view gbkNumber, bool hasSignature);

// Removes every person whose number is exactly gbkNumber.
void RemovePeopleWithNumber(PeopleList& people, std::string_view gbkNumber);

// Appends the person and rewrites the file.
Status AddPerson(PeopleList& people, const PersonRecord& person, const std::string& path);

// Removes by each number in turn (the ticked rows in row order) and rewrites the file, also
// when nobody was removed.
Status RemovePeople(PeopleList& people, std::span<const std::string> gbkNumbers,
                    const std::string& path);

}  // namespace korvane
