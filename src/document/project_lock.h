#pragma once
// Keeps a second window from writing over a project that one window has open: a lock file
// beside the project (".<name>.lock") held with flock while the project is open. The kernel
// drops the lock when its holder ends, crashed or not, so a lock file left behind by a
// crashed run never blocks anyone; the next window simply takes it over.

#include <string>

namespace korvane {

// Who holds a lock, as the holder wrote it into the lock file.
struct LockHolder {
  long pid = 0;
  std::string host;
};

// ".<name>.lock" in the folder of projectPath.
std::string LockFilePath(const std::string& projectPath);

class ProjectLock {
 public:
  enum class State {
    Acquired,       // this object holds the lock for the path
    HeldElsewhere,  // another window or process holds it
    Unavailable,    // no lock can be made there (read-only folder, say): nothing is known
  };

  ProjectLock() = default;
  ~ProjectLock() { Release(); }
  ProjectLock(ProjectLock&& other) noexcept { *this = std::move(other); }
  ProjectLock& operator=(ProjectLock&& other) noexcept;
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // Takes the lock of the project at path, giving up a lock held for another path first.
  // HeldElsewhere fills holder with what the holder wrote about itself.
  State Acquire(const std::string& path, LockHolder* holder = nullptr);
  // Removes the lock file and lets go of the lock.
  void Release();

  bool held() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  std::string lockPath_;
};

}  // namespace korvane
