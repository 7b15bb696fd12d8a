#include "settings/fixed_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace korvane {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Close() {
    int rc = 0;
    if (fd_ >= 0) rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

std::string Reason(int err) { return std::strerror(err); }

// Opens without blocking on pipes and refuses anything but a regular file, so a settings
// name that happens to be a FIFO or a device cannot hang or feed the program.
Fd OpenRegular(const std::string& path, int flags, int& err) {
  Fd fd(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd.valid()) {
    err = errno;
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return Fd();
  }
  int fl = ::fcntl(fd.get(), F_GETFL);
  if (fl >= 0) ::fcntl(fd.get(), F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

std::size_t ReadAt(int fd, char* p, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, p + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool WriteAt(int fd, const char* p, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pwrite(fd, p + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FilePrefix ReadFilePrefix(const std::string& path, void* data, std::size_t size) {
  FilePrefix result;
  int err = 0;
  Fd fd = OpenRegular(path, O_RDONLY, err);
  if (!fd.valid()) return result;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return result;
  result.opened = true;
  result.length = static_cast<std::uint64_t>(st.st_size);
  result.bytesRead = ReadAt(fd.get(), static_cast<char*>(data), size, 0);
  return result;
}

Status WriteFileStart(const std::string& path, const void* data, std::size_t size,
                      FileWriteMode mode) {
  int flags = O_WRONLY;
  if (mode != FileWriteMode::ExistingOnly) flags |= O_CREAT;
  int err = 0;
  Fd fd = OpenRegular(path, flags, err);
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
  if (::fsync(fd.get()) != 0 || fd.Close() != 0) {
    return Error{"写入 " + path + " 失败：" + Reason(errno)};
  }
  return Status::Ok();
}

Result<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
  int err = 0;
  Fd fd = OpenRegular(path, O_RDONLY, err);
  if (!fd.valid()) return Error{"无法打开 " + path + "：" + Reason(err)};
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Error{"无法读取 " + path + "：" + Reason(errno)};
  std::size_t want = static_cast<std::uint64_t>(st.st_size) < maxBytes
                         ? static_cast<std::size_t>(st.st_size)
                         : maxBytes;
  std::string text(want, '\0');
  text.resize(ReadAt(fd.get(), text.data(), want, 0));
  return text;
}

Status ReplaceFileContents(const std::string& path, std::string_view contents) {
  // A fresh name opened exclusively with mode 0666, so the usual umask applies without
  // touching the process-wide mask.
  std::random_device random;
  Fd fd;
  std::string tmpPath;
  int err = EEXIST;
  for (int attempt = 0; attempt < 64 && !fd.valid() && err == EEXIST; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".tmp%08x", static_cast<unsigned>(random()));
    tmpPath = path + suffix;
    fd = Fd(::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.valid()) err = errno;
  }
  if (!fd.valid()) return Error{"无法在 " + DirectoryOf(path) + " 中创建文件：" + Reason(err)};
  auto fail = [&](int e) -> Status {
    fd.Close();
    ::unlink(tmpPath.c_str());
    return Error{"写入 " + path + " 失败：" + Reason(e)};
  };
  // Keep the permissions of the file being replaced.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (!WriteAt(fd.get(), contents.data(), contents.size(), 0)) return fail(errno);
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (fd.Close() != 0) return fail(errno);
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmpPath.c_str());
    return Error{"无法保存到 " + path + "：" + Reason(e)};
  }
  return Status::Ok();
}

}  // namespace korvane
