#pragma once
// people.info: a 4-byte little-endian signed count, then that many 80-byte person records.

#include <string>

#include "records/result.h"
#include "settings/person_record.h"

namespace korvane {

// Reads the list. A missing file is an empty list; a negative count reads as none, and a
// count larger than the file holds yields only the whole records present. Bytes after the
// counted records are ignored.
PeopleList LoadPeople(const std::string& path);

// Writes the count and all records from offset 0. The file is not shortened, so a list that
// shrank leaves older bytes behind its last record; a missing file is created.
Status SavePeople(const std::string& path, const PeopleList& people);

}  // namespace korvane
