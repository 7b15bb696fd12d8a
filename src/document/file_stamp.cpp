/*
 * Reads a file's device, inode, size and modification time through stat; an empty path or a failed
 * stat gives nothing.
 */
#include "document/file_stamp.h"

#include <sys/stat.h>

namespace korvane {

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.inode = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::int64_t>(st.st_size);
  // Seconds and nanoseconds merge into one count, so 5 s and 200 ns give 5000000200.
  stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

}  // namespace korvane
