#pragma once
// people.info: a count, then one 80-byte record per person.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace korvane {

struct PersonRecord {
  char name[10];       // 姓名
  char personNo[20];   // 人员编号
  uint8_t hasSignature;
  uint8_t reserved31[49];
};

static_assert(std::is_trivially_copyable_v<PersonRecord>);
static_assert(sizeof(PersonRecord) == 80);
static_assert(offsetof(PersonRecord, name) == 0);
static_assert(offsetof(PersonRecord, personNo) == 10);
static_assert(offsetof(PersonRecord, hasSignature) == 30);
static_assert(offsetof(PersonRecord, reserved31) == 31);

using PeopleList = std::vector<PersonRecord>;

}  // namespace korvane
