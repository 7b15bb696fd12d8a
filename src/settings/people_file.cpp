/*
 * Reads and writes people.info as an int32 count followed by PersonRecord bytes, copied straight
 * to and from memory. Loading reads the count, bounds it by the file's length, then reads the
 * whole prefix again and keeps only the whole records that were actually read.
 */
#include "settings/people_file.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "settings/fixed_file_io.h"

namespace korvane {

PeopleList LoadPeople(const std::string& path) {
  int32_t count = 0;
  FilePrefix head = ReadFilePrefix(path, &count, sizeof count);
  // A missing file, a file shorter than 4 bytes, or a zero or negative count all give an empty
  // list.
  if (!head.opened || head.bytesRead != sizeof count || count <= 0) return {};

  // Never trust the count beyond what the file can hold.
  const std::uint64_t present = (head.length - sizeof count) / sizeof(PersonRecord);
  // For example, a 204-byte file holds (204 − 4) / 80 = 2 whole records, so a stored count of 5
  // reads as 2 and a count of 1 reads as 1.
  const std::size_t n = static_cast<std::size_t>(
      present < static_cast<std::uint64_t>(count) ? present : static_cast<std::uint64_t>(count));
  if (n == 0) return {};

  std::vector<char> bytes(sizeof count + n * sizeof(PersonRecord), 0);
  FilePrefix body = ReadFilePrefix(path, bytes.data(), bytes.size());
  // The file may have shrunk since its length was taken: keep only what was really read.
  const std::size_t got =
      body.bytesRead < sizeof count ? 0 : (body.bytesRead - sizeof count) / sizeof(PersonRecord);
  // got is below n only when the second read returned fewer bytes than the first one measured.
  PeopleList people(got < n ? got : n);
  if (!people.empty()) {
    std::memcpy(people.data(), bytes.data() + sizeof count, people.size() * sizeof(PersonRecord));
  }
  return people;
}

Status SavePeople(const std::string& path, const PeopleList& people) {
  // The count is written as int32, so a longer list cannot be expressed in the file.
  if (people.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    return Error{"人员过多，无法保存"};
  }
  const int32_t count = static_cast<int32_t>(people.size());
  std::vector<char> bytes(sizeof count + people.size() * sizeof(PersonRecord));
  std::memcpy(bytes.data(), &count, sizeof count);
  if (!people.empty()) {
    std::memcpy(bytes.data() + sizeof count, people.data(), people.size() * sizeof(PersonRecord));
  }
  // The buffer is the count followed by the records, 4 + 80 × size bytes.
  return WriteFileStart(path, bytes.data(), bytes.size(), FileWriteMode::CreateKeepLength);
}

}  // namespace korvane
