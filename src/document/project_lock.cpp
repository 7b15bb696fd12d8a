#include "document/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "records/file_io.h"
#include "records/system_error_text.h"

namespace korvane {
namespace {

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// A holder on this computer whose process is gone wrote what no longer holds (its lock file
// was taken over by someone who could not rewrite it).
bool Gone(const LockHolder& holder) {
  return holder.pid > 0 && holder.host == HostName() && ::kill(static_cast<pid_t>(holder.pid), 0) != 0 &&
         errno == ESRCH;
}

LockHolder ReadHolder(int fd) {
  LockHolder holder;
  char text[512] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return holder;
  std::string_view content(text, static_cast<std::size_t>(n));
  std::size_t line = content.find('\n');
  holder.pid = std::strtol(std::string(content.substr(0, line)).c_str(), nullptr, 10);
  if (line != std::string_view::npos) {
    std::string_view rest = content.substr(line + 1);
    holder.host = std::string(rest.substr(0, rest.find('\n')));
  }
  if (holder.pid < 0 || Gone(holder)) holder = LockHolder{};
  return holder;
}

// The descriptor is still the file the name stands for (not removed or replaced meanwhile).
bool StillNamed(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0 || ::lstat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The descriptor is the file the name leads to, links followed.
bool SameFileAs(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The project's folder with every link resolved and the file name after following a link at
// the name: the lock file goes beside the file itself, where every name of it finds it.
std::string RealProjectPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  if (error || real.empty()) return path;
  return real.string();
}

std::uint64_t NameHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}


}  // namespace

std::string LockFilePath(const std::string& projectPath) {
  std::filesystem::path p(projectPath);
  return (p.parent_path() / ("." + p.filename().string() + ".lock")).string();
}

std::string FallbackLockFilePath(const std::string& projectPath) {
  std::filesystem::path p(projectPath);
  const std::string name = p.filename().string();
  char hash[24];
  std::snprintf(hash, sizeof hash, "~%016llx.lock", static_cast<unsigned long long>(NameHash(name)));
  // The beginning of the name (whole UTF-8 characters) keeps the file recognisable.
  std::size_t keep = std::min<std::size_t>(name.size(), 64);
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return (p.parent_path() / ("." + name.substr(0, keep) + hash)).string();
}

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
  if (this != &other) {
    Release();
    fileFd_ = other.fileFd_;
    noteFd_ = other.noteFd_;
    path_ = std::move(other.path_);
    notePath_ = std::move(other.notePath_);
    problem_ = std::move(other.problem_);
    other.fileFd_ = -1;
    other.noteFd_ = -1;
    other.path_.clear();
    other.notePath_.clear();
    other.problem_.clear();
  }
  return *this;
}

ProjectLock::Outcome ProjectLock::LockFile(const std::string& path) {
  // Read-only is enough for flock, and opening never changes the file. O_NONBLOCK: a FIFO
  // under the name must not hold the window.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return Outcome::Failed;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return Outcome::Failed;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
  }
  fileFd_ = fd.release();
  return Outcome::Locked;
}

ProjectLock::Outcome ProjectLock::LockNote(const std::string& notePath, LockHolder* holder) {
  const std::string shown = std::filesystem::path(notePath).filename().string();
  // A holder that lets go removes the file; whoever opened the removed file before that
  // finds it no longer named so and tries again with the new one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    struct stat named {};
    bool created = false;
    UniqueFd fd;
    if (::lstat(notePath.c_str(), &named) == 0) {
      // Only a regular file with no other name is a lock file; a link, a folder, a FIFO or
      // a file that is also another file (a hard link) is left alone.
      if (!S_ISREG(named.st_mode) || named.st_nlink != 1) {
        problem_ = "“" + shown + "”不是锁定文件";
        return Outcome::Failed;
      }
      const bool ours = named.st_uid == ::geteuid();
      const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
      fd = UniqueFd(::open(notePath.c_str(), (ours ? O_RDWR : O_RDONLY) | flags));
      if (fd.get() < 0 && ours && (errno == EACCES || errno == EROFS)) {
        fd = UniqueFd(::open(notePath.c_str(), O_RDONLY | flags));
      }
      if (fd.get() < 0) {
        if (errno == ENOENT) continue;  // removed meanwhile
        problem_ = "“" + shown + "”：" + SystemErrorText(errno);
        return Outcome::Failed;
      }
    } else if (errno == ENOENT) {
      fd = UniqueFd(::open(notePath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (fd.get() < 0) {
        if (errno == EEXIST) continue;  // made meanwhile
        problem_ = "“" + shown + "”：" + SystemErrorText(errno);
        return Outcome::Failed;
      }
      created = true;
    } else {
      problem_ = "“" + shown + "”：" + SystemErrorText(errno);
      return Outcome::Failed;
    }
    // The checks again on what was opened: the name may have changed hands in between.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        problem_ = "“" + shown + "”：" + SystemErrorText(errno);
        return Outcome::Failed;
      }
      if (holder) *holder = ReadHolder(fd.get());
      return Outcome::Busy;
    }
    if (!StillNamed(fd.get(), notePath)) continue;
    // Only our own lock file, one we may write, is used: it names us for the message another
    // window shows. Another user's lock file (or one we may not write) that nobody holds is
    // left as it is, for the second name; it would name whoever left it.
    if (!created && (st.st_uid != ::geteuid() || (::fcntl(fd.get(), F_GETFL) & O_ACCMODE) != O_RDWR)) {
      problem_ = "“" + shown + "”" + (st.st_uid != ::geteuid() ? "属于另一个用户" : "不能写入");
      return Outcome::Failed;
    }
    const std::string text = std::to_string(::getpid()) + "\n" + HostName() + "\n";
    if (::pwrite(fd.get(), text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
      if (::ftruncate(fd.get(), static_cast<off_t>(text.size())) != 0) {
        // What is left after the text is not read: the holder is the first two lines.
      }
    }
    noteFd_ = fd.release();
    notePath_ = notePath;
    return Outcome::Locked;
  }
  problem_ = "“" + shown + "”一直在变动";
  return Outcome::Failed;
}

ProjectLock::State ProjectLock::Acquire(const std::string& path, LockHolder* holder) {
  if (held() && Covers(path)) return State::Acquired;
  Release();
  problem_.clear();
  // The file itself first: under whatever name the other window has it, this finds it. A
  // file not written yet has nothing to lock; its lock file stands for it.
  const Outcome file = LockFile(path);
  const std::string real = RealProjectPath(path);
  if (file == Outcome::Busy) {
    // The holder is named in its lock file, when it is beside the same name of the file.
    if (holder) {
      for (const std::string& name : {LockFilePath(real), FallbackLockFilePath(real)}) {
        UniqueFd fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_nlink != 1) {
          continue;
        }
        // Only a lock file that is held tells who holds the project.
        if (::flock(fd.get(), LOCK_SH | LOCK_NB) == 0) continue;
        *holder = ReadHolder(fd.get());
        break;
      }
    }
    return State::HeldElsewhere;
  }
  Outcome note = LockNote(LockFilePath(real), holder);
  if (note == Outcome::Failed) {
    const std::string firstProblem = problem_;
    note = LockNote(FallbackLockFilePath(real), holder);
    if (note == Outcome::Failed) problem_ = firstProblem;
  }
  if (note == Outcome::Busy) {
    Release();
    return State::HeldElsewhere;
  }
  if (!held()) return State::Unavailable;
  path_ = path;
  problem_.clear();
  return State::Acquired;
}

void ProjectLock::FollowSave() {
  if (!held() || path_.empty()) return;
  if (fileFd_ >= 0 && SameFileAs(fileFd_, path_)) return;
  if (fileFd_ >= 0) ::close(fileFd_);
  fileFd_ = -1;
  LockFile(path_);
}

bool ProjectLock::Covers(const std::string& path) const {
  if (!held() || path.empty()) return false;
  if (path == path_) return true;
  struct stat named {}, open {};
  if (fileFd_ >= 0 && ::stat(path.c_str(), &named) == 0 && ::fstat(fileFd_, &open) == 0) {
    return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
  }
  return RealProjectPath(path) == RealProjectPath(path_);
}

void ProjectLock::Release() {
  if (noteFd_ >= 0) {
    // Removed while still held: nobody can take over a file that is about to vanish.
    if (StillNamed(noteFd_, notePath_)) ::unlink(notePath_.c_str());
    ::close(noteFd_);
  }
  if (fileFd_ >= 0) ::close(fileFd_);
  fileFd_ = -1;
  noteFd_ = -1;
  path_.clear();
  notePath_.clear();
}

}  // namespace korvane
