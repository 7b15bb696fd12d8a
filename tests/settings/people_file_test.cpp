/*
 * Tests for the people file, which LoadPeople reads as a 4-byte int32 count followed by 80-byte
 * PersonRecord entries, and which SavePeople writes as count and records over the start of the
 * file. Person and FileWithCount build records and raw files, and SameBytes compares lists byte by
 * byte. The tests cover a first save creating the file, a byte-exact round trip, a shorter save
 * leaving the old tail in place, damaged files giving only whole records allowed by both count and
 * length, and a save into a missing folder being reported.
 */
#include "settings/people_file.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

// EXPECT_TRUE only records a failure when the text does not fit its field, so the record is still
// returned and the test carries on.
PersonRecord Person(const std::string& name, const std::string& number, uint8_t signature) {
  PersonRecord p{};
  EXPECT_TRUE(SetFieldUtf8(p.name, name).ok());
  EXPECT_TRUE(SetFieldUtf8(p.personNo, number).ok());
  p.hasSignature = signature;
  // A nonzero reserved byte makes every byte comparison below also prove that reserved space
  // survives a save and a load.
  p.reserved31[48] = 0x77;  // carried unchanged
  return p;
}

// Compares whole records raw, reserved bytes included. The empty check keeps memcmp from being
// given the data() of an empty vector.
bool SameBytes(const PeopleList& a, const PeopleList& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(PersonRecord)) == 0);
}

// The count is copied in host byte order, and every later byte is i % 251, so each record slot
// holds recognisable content. For example, FileWithCount(5, 2, 30) is 4 + 160 + 30 = 194 bytes.
std::vector<char> FileWithCount(int32_t count, std::size_t records, std::size_t tail = 0) {
  std::vector<char> bytes(4 + records * sizeof(PersonRecord) + tail);
  std::memcpy(bytes.data(), &count, 4);
  for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

TEST(PeopleFile, MissingFileIsAnEmptyListAndTheFirstSaveCreatesIt) {
  TempDir dir;
  const std::string path = dir.file("people.info");
  // Loading a missing file must not create it.
  EXPECT_TRUE(LoadPeople(path).empty());
  EXPECT_FALSE(std::filesystem::exists(path));

  PeopleList people{Person("张三", "J-001", 1)};
  ASSERT_TRUE(SavePeople(path, people).ok());
  std::vector<char> file = ReadBytes(path);
  // One record gives exactly the 4-byte count plus one record.
  ASSERT_EQ(file.size(), 4 + sizeof(PersonRecord));
  int32_t count = 0;
  std::memcpy(&count, file.data(), 4);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::memcmp(file.data() + 4, &people[0], sizeof(PersonRecord)), 0);
}

TEST(PeopleFile, RoundTripKeepsOrderAndEveryByte) {
  TempDir dir;
  const std::string path = dir.file("people.info");
  PeopleList people{Person("张三", "J-001", 1), Person("李四", "J-002", 0),
                    Person("王五五五五", "一二三四五六七八九", 1)};
  ASSERT_TRUE(SavePeople(path, people).ok());
  PeopleList back = LoadPeople(path);
  EXPECT_TRUE(SameBytes(back, people));
  EXPECT_EQ(FieldUtf8(back[2].personNo), "一二三四五六七八九");
}

TEST(PeopleFile, ShrunkListLeavesOldBytesBehindItsLastRecord) {
  TempDir dir;
  const std::string path = dir.file("people.info");
  PeopleList three{Person("甲", "1", 0), Person("乙", "2", 0), Person("丙", "3", 1)};
  ASSERT_TRUE(SavePeople(path, three).ok());
  const std::vector<char> before = ReadBytes(path);

  // Saving one record over three rewrites the count and the first slot only, so the file keeps its
  // 4 + 240 bytes.
  PeopleList one{three[1]};
  ASSERT_TRUE(SavePeople(path, one).ok());
  std::vector<char> after = ReadBytes(path);
  ASSERT_EQ(after.size(), before.size());
  int32_t count = 0;
  std::memcpy(&count, after.data(), 4);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(std::memcmp(after.data() + 4, &three[1], sizeof(PersonRecord)), 0);
  // Records 2 and 3 of the old list are still there.
  EXPECT_TRUE(std::equal(after.begin() + 4 + 80, after.end(), before.begin() + 4 + 80));
  // Because the loader honours the count of 1, the stale records behind it are not returned.
  EXPECT_TRUE(SameBytes(LoadPeople(path), one));

  // An empty list writes a count of 0, and the file length still stays as it was.
  ASSERT_TRUE(SavePeople(path, {}).ok());
  EXPECT_TRUE(LoadPeople(path).empty());
  EXPECT_EQ(ReadBytes(path).size(), before.size());
}

struct DamagedCase {
  const char* name;
  std::vector<char> bytes;
  std::size_t expected;
};

// Short readable test names (the values, not a dump of the bytes).
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedPeopleTest : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedPeopleTest, TakesOnlyWholeCountedRecords) {
  TempDir dir;
  const std::string path = dir.file("people.info");
  WriteBytes(path, GetParam().bytes);
  PeopleList people = LoadPeople(path);
  ASSERT_EQ(people.size(), GetParam().expected);
  for (std::size_t i = 0; i < people.size(); ++i) {
    // Each loaded record must equal the file bytes in its own 80-byte slot after the count.
    EXPECT_EQ(std::memcmp(&people[i], GetParam().bytes.data() + 4 + i * 80, 80), 0) << i;
  }
}

// Traced expectations: Negative (-1) and MostNegative give 0 whatever follows. CountBeyondFile has
// 2 whole records plus a 30-byte tail, so 2. HugeCount has 1 record plus 79 bytes, so 1.
// PartialRecordOnly has 79 bytes, so 0. SurplusIgnored has a count of 2 but 4 records, so 2. Empty
// and TwoBytes hold no full count.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedPeopleTest,
    testing::Values(DamagedCase{"Empty", {}, 0}, DamagedCase{"TwoBytes", {1, 0}, 0},
                    DamagedCase{"CountOnly", FileWithCount(0, 0), 0},
                    DamagedCase{"Negative", FileWithCount(-1, 3), 0},
                    DamagedCase{"MostNegative", FileWithCount(INT32_MIN, 3), 0},
                    DamagedCase{"CountBeyondFile", FileWithCount(5, 2, 30), 2},
                    DamagedCase{"HugeCount", FileWithCount(INT32_MAX, 1, 79), 1},
                    DamagedCase{"PartialRecordOnly", FileWithCount(1, 0, 79), 0},
                    DamagedCase{"SurplusIgnored", FileWithCount(2, 4, 13), 2}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST(PeopleFile, FailedSaveIsReported) {
  TempDir dir;
  // The parent folder does not exist, so the save must come back not ok.
  EXPECT_FALSE(SavePeople(dir.file("no-such-folder/people.info"), {Person("甲", "1", 0)}).ok());
}

}  // namespace
}  // namespace korvane
