#pragma once
// Keeps a second window from writing over a project that one window has open. Two locks, both
// held with flock while the project is open:
// - the project file itself, so the project is known by the file and not by the name it was
//   opened under (a symbolic link, a hard link, another mount path of its folder);
// - a lock file beside the project (".<name>.lock"), which also names the holder for the
//   message another window shows, and which exists before a new file is written.
// The kernel drops both when their holder ends, crashed or not, so a lock file left behind by
// a crashed run never blocks anyone; the next window simply takes it over.
// Nothing but our own regular lock file is ever written or removed: the lock file is opened
// without following links, and a name holding anything else (a link, a folder, a hard link,
// another user's file, a name too long for a lock file) makes way for a second name built
// from a hash.

#include <sys/types.h>

#include <string>

namespace korvane {

// Who holds a lock, as the holder wrote it into the lock file.
struct LockHolder {
  long pid = 0;
  std::string host;
};

// ".<name>.lock" in the folder of projectPath.
std::string LockFilePath(const std::string& projectPath);
// The lock file's second name, used where the first cannot hold our lock file:
// ".<beginning of name>~<hash of name>.lock", always short enough for the file system.
std::string FallbackLockFilePath(const std::string& projectPath);

class ProjectLock {
 public:
  enum class State {
    Acquired,       // this object holds the lock for the path
    HeldElsewhere,  // another window or process holds it
    Unavailable,    // no lock can be had there (see problem()): nothing is known
  };

  ProjectLock() = default;
  ~ProjectLock() { Release(); }
  ProjectLock(ProjectLock&& other) noexcept { *this = std::move(other); }
  ProjectLock& operator=(ProjectLock&& other) noexcept;
  ProjectLock(const ProjectLock&) = delete;
  ProjectLock& operator=(const ProjectLock&) = delete;

  // Takes the lock of the project at path, giving up a lock held for another project first.
  // HeldElsewhere fills holder with what the holder wrote about itself (nothing when it could
  // not write it).
  State Acquire(const std::string& path, LockHolder* holder = nullptr);
  // After a save wrote a new file under the name (a save replaces the file whole): holds the
  // new file as well. Nothing when nothing is held.
  void FollowSave();
  // Removes our lock file and lets go of the lock.
  void Release();

  bool held() const { return fileFd_ >= 0 || noteFd_ >= 0; }
  const std::string& path() const { return path_; }
  // True when this lock is held for the project at path, under whatever name it is reached.
  bool Covers(const std::string& path) const;
  // Why the last Acquire found no lock to be had.
  const std::string& problem() const { return problem_; }

 private:
  enum class Outcome { Locked, Busy, Failed };
  Outcome LockFile(const std::string& path);
  Outcome LockNote(const std::string& notePath, LockHolder* holder);

  int fileFd_ = -1;  // the project file, locked
  int noteFd_ = -1;  // the lock file beside it, locked
  std::string path_;
  std::string notePath_;
  std::string problem_;
};

}  // namespace korvane
