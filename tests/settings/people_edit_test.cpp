/*
 * Tests for editing the people list. MakePerson builds a PersonRecord cut to its field sizes, and
 * RemovePeopleWithNumber removes people in memory. AddPerson and RemovePeople also rewrite the
 * people file, and they keep the list as it was when the write fails.
 */
#include "settings/people_edit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "records/gbk_text.h"
#include "settings/people_file.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

// Names people a, b, c and so on, so Names shows which ones remain.
PeopleList Numbered(std::initializer_list<const char*> numbers) {
  PeopleList people;
  char name = 'a';
  for (const char* n : numbers) people.push_back(MakePerson(std::string(1, name++), n, false));
  return people;
}

std::string Names(const PeopleList& people) {
  std::string s;
  for (const auto& p : people) s += std::string(FieldText(p.name));
  return s;
}

// The name keeps 8 of its 12 GBK bytes and the number 19 of its 25, and true is stored as 1.
TEST(PeopleEdit, MakePersonCutsAtTheFieldLimits) {
  auto name = Utf8ToGbk("张三李四王五");  // 12 bytes
  PersonRecord p = MakePerson(*name, std::string(25, '7'), true);
  EXPECT_EQ(FieldText(p.name).size(), 8u);  // 9 would split a character
  EXPECT_EQ(FieldText(p.personNo).size(), 19u);
  EXPECT_EQ(p.hasSignature, 1);
}

// Every person with the number is removed, whether the matches sit together or apart.
TEST(PeopleEdit, RemovesEveryPersonWithTheNumber) {
  struct Case {
    std::vector<std::string> numbers;
    std::string left;
  } cases[] = {
      {{"2"}, "acd"},          // 1 2 3 3: b removed
      {{"3"}, "ab"},           // adjacent people with the same number both go
      {{"3", "3"}, "ab"},      // a second ticked row of the same number finds nobody left
      {{}, "abcd"},            // nobody ticked: nobody removed
      {{"9"}, "abcd"},
  };
  for (const Case& c : cases) {
    PeopleList people = Numbered({"1", "2", "3", "3"});
    for (const auto& n : c.numbers) RemovePeopleWithNumber(people, n);
    EXPECT_EQ(Names(people), c.left);
  }
  PeopleList spread = Numbered({"5", "1", "5"});
  RemovePeopleWithNumber(spread, "5");
  EXPECT_EQ(Names(spread), "b");
}

// Each successful change rewrites the file. With a path whose folder is missing, both add and
// remove fail and leave the list at b.
TEST(PeopleEdit, EveryChangeRewritesTheFileAndAFailedWriteChangesNothing) {
  TempDir dir;
  const std::string path = dir.file("people.info");
  PeopleList people;
  ASSERT_TRUE(AddPerson(people, MakePerson("a", "1", false), path).ok());  // file created
  ASSERT_TRUE(AddPerson(people, MakePerson("b", "2", true), path).ok());
  EXPECT_EQ(Names(LoadPeople(path)), "ab");
  const std::vector<std::string> none;
  ASSERT_TRUE(RemovePeople(people, none, path).ok());
  const std::vector<std::string> one = {"1"};
  ASSERT_TRUE(RemovePeople(people, one, path).ok());
  EXPECT_EQ(Names(LoadPeople(path)), "b");

  const std::string unwritable = dir.file("missing/people.info");
  EXPECT_FALSE(AddPerson(people, MakePerson("c", "3", false), unwritable).ok());
  EXPECT_EQ(Names(people), "b");
  const std::vector<std::string> two = {"2"};
  EXPECT_FALSE(RemovePeople(people, two, unwritable).ok());
  EXPECT_EQ(Names(people), "b");
}

}  // namespace
}  // namespace korvane
