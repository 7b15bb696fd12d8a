/*
 * Reads and writes records at offset 0 of settings files, and reads small text files whole. Every
 * open goes through OpenRegular, so pipes, devices and directories are turned away before any I/O.
 * Writes use no O_TRUNC: the mode alone decides whether surplus bytes survive.
 */
#include "settings/fixed_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "records/file_io.h"
#include "records/system_error_text.h"

namespace korvane {
namespace {

std::string Reason(int err) { return SystemErrorText(err); }

// Opens without blocking on pipes and refuses anything but a regular file, so a settings
// name that happens to be a FIFO or a device cannot hang or feed the program.
UniqueFd OpenRegular(const std::string& path, int flags, int& err) {
  // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO. The mode 0666 is
  // reduced by the umask when the file is created.
  UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd.valid()) {
    err = errno;
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    // When fstat fails, st is still zeroed, so the reason given is EINVAL.
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return UniqueFd();
  }
  int fl = ::fcntl(fd.get(), F_GETFL);
  // Blocking mode is restored now that the file is known to be regular, so later reads and writes
  // behave normally.
  if (fl >= 0) ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

FilePrefix ReadFilePrefix(const std::string& path, void* data, std::size_t size) {
  FilePrefix result;
  int err = 0;
  UniqueFd fd = OpenRegular(path, O_RDONLY, err);
  if (!fd.valid()) return result;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return result;
  result.opened = true;
  // length is the whole file size and may exceed bytesRead. For example, a 100-byte file read into
  // a 64-byte buffer gives length 100 and at most 64 bytes read.
  result.length = static_cast<std::uint64_t>(st.st_size);
  result.bytesRead = ReadAt(fd.get(), static_cast<char*>(data), size, 0);
  return result;
}

Status WriteFileStart(const std::string& path, const void* data, std::size_t size,
                      FileWriteMode mode) {
  int flags = O_WRONLY;
  // Without O_CREAT, a missing file fails with ENOENT, which gets its own message below.
  if (mode != FileWriteMode::ExistingOnly) flags |= O_CREAT;
  int err = 0;
  UniqueFd fd = OpenRegular(path, flags, err);
  if (!fd.valid()) {
    if (err == ENOENT && mode == FileWriteMode::ExistingOnly) {
      return Error{"文件不存在，未写入：" + path};
    }
    return Error{"无法打开 " + path + "：" + Reason(err)};
  }
  if (!WriteAt(fd.get(), static_cast<const char*>(data), size, 0)) {
    return Error{"写入 " + path + " 失败：" + Reason(errno)};
  }
  // The record is complete before any surplus is cut, so an interrupted write never leaves
  // an empty or half-sized file behind.
  if (mode == FileWriteMode::CreateExactLength &&
      ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
    return Error{"写入 " + path + " 失败：" + Reason(errno)};
  }
  // fsync forces the data to disk before close. A failing close is reported too, because the write
  // may only surface its error there.
  if (::fsync(fd.get()) != 0 || fd.Close() != 0) {
    return Error{"写入 " + path + " 失败：" + Reason(errno)};
  }
  return Status::Ok();
}

Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  int err = 0;
  UniqueFd fd = OpenRegular(path, O_RDONLY, err);
  if (!fd.valid()) return Error{"无法打开 " + path + "：" + Reason(err)};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Error{"无法读取 " + path + "：" + Reason(errno)};
  // want is the smaller of the file size and maxBytes. For example, a 10 KB file with maxBytes
  // 4096 reads 4096 bytes, and an empty file gives an empty string.
  std::size_t want = static_cast<std::uint64_t>(st.st_size) < maxBytes
                         ? static_cast<std::size_t>(st.st_size)
                         : maxBytes;
  std::string text(want, '\0');
  // The text shrinks to the count actually read, for example when the file got shorter after
  // fstat.
  text.resize(ReadAt(fd.get(), text.data(), want, 0));
  return text;
}

Status ReplaceFileContents(const std::string& path, std::string_view contents) {
  return ReplaceFile(path, {std::span<const char>(contents.data(), contents.size())});
}

}  // namespace korvane
