#include "records/file_io.h"
#include "records/system_error_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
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
constexpr std::size_t kTempMarkSize = sizeof kTempMark - 1;
constexpr std::size_t kTempDigits = 8;
constexpr std::size_t kHashDigits = 8;

std::string BaseNameOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The longest file name the target's folder accepts.
std::size_t NameLimit(const std::string& path) {
  long limit = ::pathconf(DirectoryOf(path).c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::uint32_t NameHash(const std::string& text) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// What the temporary names of a target start with: the target's own name, or, when that
// name leaves no room for the suffix, its beginning (whole characters) and a hash of all of
// it, so that every name the folder accepts can be saved and each target keeps its own
// pattern of leftovers.
std::string TempStem(const std::string& base, std::size_t nameLimit) {
  if (base.size() + kTempMarkSize + kTempDigits <= nameLimit) return base;
  if (nameLimit < kTempMarkSize + kTempDigits + 1 + kHashDigits + 1) return base;
  const std::size_t room = nameLimit - kTempMarkSize - kTempDigits - 1 - kHashDigits;
  std::size_t keep = std::min(room, base.size());
  while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  char hash[16];
  std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(NameHash(base)));
  return base.substr(0, keep) + hash;
}

// STEM.tmpXXXXXXXX: the temporary names this writer gives, for this target only.
bool IsOwnTempName(const std::string& entry, const std::string& stem) {
  const std::size_t prefix = stem.size() + kTempMarkSize;
  if (entry.size() != prefix + kTempDigits || entry.compare(0, stem.size(), stem) != 0 ||
      entry.compare(stem.size(), kTempMarkSize, kTempMark) != 0) {
    return false;
  }
  for (std::size_t i = prefix; i < entry.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(entry[i]))) return false;
  }
  return true;
}

// Temporary files an interrupted save of this file left behind.
void RemoveStaleTempFiles(const std::string& folder, const std::string& stem) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(dir)) {
    if (IsOwnTempName(e->d_name, stem)) stale.emplace_back(e->d_name);
  }
  ::closedir(dir);
  for (const auto& name : stale) ::unlink((folder + "/" + name).c_str());
}

std::string RandomTempPath(const std::string& folder, const std::string& stem,
                           std::random_device& random) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, "%s%08x", kTempMark, static_cast<unsigned>(random()));
  return folder + "/" + stem + suffix;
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

UniqueFd OpenRegularForReading(const std::string& path, int& err) {
  // Without O_NONBLOCK the open itself waits for a writer when the name is a FIFO.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) {
    err = errno;
    return fd;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    err = errno;
    return UniqueFd();
  }
  if (!S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return UniqueFd();
  }
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

Result<std::string> ReadSmallRegularFile(const std::string& path, std::size_t limit, int& err) {
  UniqueFd fd = OpenRegularForReading(path, err);
  if (!fd.valid()) return Error{path + "：" + (err == EINVAL ? std::string(kNotRegularFileText) : SystemErrorText(err))};
  std::string text(limit + 1, '\0');
  text.resize(ReadAt(fd.get(), text.data(), text.size(), 0));
  if (text.size() > limit) {
    err = EFBIG;
    return Error{path + "：文件过大"};
  }
  return text;
}

Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces) {
  return ReplaceFile(path, pieces, ReplaceOptions{});
}

Status ReplaceFile(const std::string& path, std::initializer_list<std::span<const char>> pieces,
                   const ReplaceOptions& options) {
  return ReplaceFileWith(
      path,
      [&](int fd) -> Status {
        off_t offset = 0;
        for (const auto& piece : pieces) {
          if (!WriteAt(fd, piece.data(), piece.size(), offset)) {
            return Error{"写入 " + path + " 失败：" + SystemErrorText(errno)};
          }
          offset += static_cast<off_t>(piece.size());
        }
        return Status::Ok();
      },
      options);
}

Status ReplaceFileWith(const std::string& path, const std::function<Status(int fd)>& write,
                       const ReplaceOptions& options) {
  // A FIFO, a device or a folder under the target's name is never replaced by a file.
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    return Error{"无法保存到 " + path + "：" + kNotRegularFileText};
  }
  if (!exists && errno != ENOENT) {
    return Error{"无法保存到 " + path + "：" + std::strerror(errno)};
  }
  const std::string folder = DirectoryOf(path);
  const std::string stem = TempStem(BaseNameOf(path), NameLimit(path));
  // Both ways of saving can leave STEM.tmpXXXXXXXX behind when killed between giving the
  // file a name and renaming it; the next save of the same file removes them.
  RemoveStaleTempFiles(folder, stem);
  std::random_device random;
  std::string tmpPath;  // empty while the file has no name
  UniqueFd fd;
  if (options.allowUnnamed) fd = OpenUnnamed(path);
  if (!fd.valid()) {
    // A fresh name opened exclusively with mode 0666, so the usual umask applies.
    int err = EEXIST;
    for (int attempt = 0; attempt < 64 && !fd.valid() && err == EEXIST; ++attempt) {
      tmpPath = RandomTempPath(folder, stem, random);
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
  if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) {
    return fail(errno);
  }
  if (Status written = write(fd.get()); !written) {
    fd.Close();
    if (!tmpPath.empty()) ::unlink(tmpPath.c_str());
    return written;
  }
  if (::fsync(fd.get()) != 0) return fail(errno);
  if (tmpPath.empty()) {
    // Give the complete file a name beside the target, then rename it over the target.
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd.get());
    int err = EEXIST;
    for (int attempt = 0; attempt < 64 && err == EEXIST; ++attempt) {
      tmpPath = RandomTempPath(folder, stem, random);
      err = ::linkat(AT_FDCWD, self, AT_FDCWD, tmpPath.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }
    if (err != 0) {
      tmpPath.clear();
      return fail(err);
    }
  }
  if (options.beforeRename) options.beforeRename();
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
