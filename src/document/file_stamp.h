#pragma once
// What a file on disk looked like when the document last read or wrote it, to notice that
// something else wrote it since.

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// Nothing when the file cannot be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace korvane
