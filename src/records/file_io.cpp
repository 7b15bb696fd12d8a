#include "records/file_io.h"
#include "records/system_error_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korvane {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int UniqueFd::Close() {
  int rc = 0;
  if (fd_ >= 0) rc = ::close(fd_);
  fd_ = -1;
  return rc;
}

std::size_t ReadAt(int fd, void* data, std::size_t size, off_t offset) {
  auto* p = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::pread(fd, p + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool WriteAt(int fd, const void* data, std::size_t size, off_t offset) {
  const auto* p = static_cast<const char*>(data);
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

namespace {

constexpr char kTempMark[] = ".tmp";
constexpr std::size_t kTempDigits = 8;

std::string BaseNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// NAME.tmpXXXXXXXX: the temporary names this writer gives, for this target only.
bool IsOwnTempName(const std::string& entry, const std::string& base) {
  const std::size_t prefix = base.size() + sizeof kTempMark - 1;
  if (entry.size() != prefix + kTempDigits || entry.compare(0, base.size(), base) != 0 ||
      entry.compare(base.size(), sizeof kTempMark - 1, kTempMark) != 0) {
    return false;
  }
  for (std::size_t i = prefix; i < entry.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
  }
  return true;
}

// Temporary files an interrupted save of this file left behind.
void RemoveStaleTempFiles(const std::string& path) {
  const std::string base = BaseNameOf(path);
  DIR* dir = ::opendir(DirectoryOf(path).c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    if (IsOwnTempName(e->d_name, base)) stale.emplace_back(e->d_name);
  }
  ::closedir(dir);
  const std::string folder = DirectoryOf(path) + "/";
  for (const auto& name : stale) ::unlink((folder + name).c_str());
}

std::string RandomTempPath(const std::string& path, std::random_device& random) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "%s%08x", kTempMark, static_cast<unsigned>(random()));
  return path + suffix;
}

// An unnamed file in the target's folder: nothing is left behind if the process dies before
// it is linked in. Invalid where the file system does not support it.
UniqueFd OpenUnnamed(const std::string& path) {
#ifdef O_TMPFILE
  return UniqueFd(::open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
  (void)path;
  return UniqueFd();
#endif
}

}  // namespace

Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces) {
  return ReplaceFile(path, pieces, ReplaceOptions{});
}

Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces,
                   const ReplaceOptions& options) {
  std::random_device random;
  std::string tmpPath;  // empty while the file has no name
  UniqueFd fd;
  if (options.allowUnnamed) fd = OpenUnnamed(path);
  if (!fd.valid()) {
    // Only saves on this path leave named leftovers, so only they look for them: a normal
    // save neither scans the folder nor touches another process's file in flight.
    RemoveStaleTempFiles(path);
    // A fresh name opened exclusively with mode 0666, so the usual umask applies.
    int err = EEXIST;
    for (int attempt = 0; attempt < 64 && !fd.valid() && err == EEXIST; ++attempt) {
      tmpPath = RandomTempPath(path, random);
      fd = UniqueFd(::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!fd.valid()) err = errno;
    }
    if (!fd.valid()) {
      return Error{"无法在 " + DirectoryOf(path) + " 中创建文件：" + SystemErrorText(err)};
    }
  }
  auto fail = [&](int e) -> Status {
    fd.Close();
    if (!tmpPath.empty()) ::unlink(tmpPath.c_str());
    return Error{"写入 " + path + " 失败：" + SystemErrorText(e)};
  };
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
    return fail(errno);
  }
  off_t offset = 0;
  for (const auto& piece : pieces) {
    if (!WriteAt(fd.get(), piece.data(), piece.size(), offset)) return fail(errno);
    offset += static_cast<off_t>(piece.size());
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (options.beforeRename) options.beforeRename();
  if (tmpPath.empty()) {
    // Give the complete file a name beside the target, then rename it over the target.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.get());
    int err = EEXIST;
    for (int attempt = 0; attempt < 64 && err == EEXIST; ++attempt) {
      tmpPath = RandomTempPath(path, random);
      err = ::linkat(AT_FDCWD, self, AT_FDCWD, tmpPath.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    if (err != 0) {
      tmpPath.clear();
      return fail(err);
    }
  }
  if (fd.Close() != 0) return fail(errno);
  if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmpPath.c_str());
    return Error{"无法保存到 " + path + "：" + SystemErrorText(e)};
  }
  // Make the rename itself durable.
  UniqueFd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.valid()) ::fsync(dir.get());
  return Status::Ok();
}

}  // namespace korvane
