#include "document/project_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace korvane {
namespace {

std::string HostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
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
  return holder;
}

bool SameFile(int fd, const std::string& path) {
  struct stat open {}, named {};
  if (::fstat(fd, &open) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string LockFilePath(const std::string& projectPath) {
  std::filesystem::path p(projectPath);
  return (p.parent_path() / ("." + p.filename().string() + ".lock")).string();
}

ProjectLock& ProjectLock::operator=(ProjectLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    lockPath_ = std::move(other.lockPath_);
    other.fd_ = -1;
    other.path_.clear();
    other.lockPath_.clear();
  }
  return *this;
}

ProjectLock::State ProjectLock::Acquire(const std::string& path, LockHolder* holder) {
  if (held() && path == path_) return State::Acquired;
  Release();
  const std::string lockPath = LockFilePath(path);
  // A holder that lets go removes the file; whoever opened the removed file before that
  // finds it no longer named so and tries again with the new one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return State::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool busy = errno == EWOULDBLOCK;
      if (busy && holder) *holder = ReadHolder(fd);
      ::close(fd);
      return busy ? State::HeldElsewhere : State::Unavailable;
    }
    if (!SameFile(fd, lockPath)) {
      ::close(fd);
      continue;
    }
    // Who holds it, for the message another window shows; the lock works without it.
    const std::string text = std::to_string(::getpid()) + "\n" + HostName() + "\n";
    if (::ftruncate(fd, 0) == 0) {
      ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
      (void)written;
    }
    fd_ = fd;
    path_ = path;
    lockPath_ = lockPath;
    return State::Acquired;
  }
  return State::Unavailable;
}

void ProjectLock::Release() {
  if (fd_ < 0) return;
  // Removed while still held: nobody can take over a file that is about to vanish.
  if (SameFile(fd_, lockPath_)) ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
  lockPath_.clear();
}

}  // namespace korvane
