#pragma once
// POSIX file access shared by the data file, the settings files and the rule files: an owned
// descriptor, whole reads and writes at an offset, and replacing a file in one step.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "records/result.h"

namespace korvane {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd() { Close(); }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Gives the descriptor up to a new owner.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; the result of close() tells whether buffered data reached the file.
  int Close();

 private:
  int fd_;
};

// Reads up to size bytes at offset; returns how many were read (short at the end of file).
std::size_t ReadAt(int fd, void* data, std::size_t size, off_t offset);
// Writes all size bytes at offset; false with errno set on failure.
bool WriteAt(int fd, const void* data, std::size_t size, off_t offset);

// The folder part of a path ("." when there is none).
std::string DirectoryOf(const std::string& path);

// Opens a file for reading without waiting on a FIFO, and only when it is a regular file
// (symbolic links followed); otherwise invalid with err set (EISDIR for a folder, EINVAL for
// a FIFO, a device or a socket, or the open's errno).
UniqueFd OpenRegularForReading(const std::string& path, int& err);

// The whole text of a small regular file (a settings file), opened as above so that a FIFO
// never holds the caller; an error (errno in err) for anything else or for a file larger than
// limit bytes.
Result<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit, int& err);

// Why a save refuses an existing target that is not a regular file.
inline constexpr const char* kNotRegularFileText = "不是普通文件";

// Writes the pieces, in order, to a new file beside path and renames it over path only when
// every byte is written and flushed: a crash or a full disk never leaves a half-written file,
// and a failure leaves path as it was. A replaced file keeps its permissions. A target that
// exists and is not a regular file (a FIFO, a device, a folder) is refused, nothing written.
// The temporary file has no name until it is complete (where the file system allows); its
// name is NAME.tmpXXXXXXXX (for a name too long for that, the name's beginning and a hash of
// it stand for NAME). A kill between naming and renaming leaves such a file; the next save of
// the same target removes them first.
Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces);

struct ReplaceOptions {
  bool allowUnnamed = true;            // false: always write under a temporary name
  std::function<void()> beforeRename;  // called once the flushed file has its temporary name
                                       // (tests crash here)
};
Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces,
                   const ReplaceOptions& options);

// The same for a file that write() produces on the new file's descriptor (from offset 0, in
// any order): its error leaves path as it was, and no file behind.
Status ReplaceFileWith(const std::string& path, const std::function<Status(int fd)>& write,
                       const ReplaceOptions& options = {});

}  // namespace korvane
