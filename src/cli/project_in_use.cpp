/*
 * Takes the project lock before a command writes a file, and when the lock cannot be taken,
 * reports on err who holds it. Acquire is called on the caller's ProjectLock, so the caller
 * controls how long it is held.
 */
#include "cli/project_in_use.h"

#include <unistd.h>

#include <filesystem>

namespace korvane::cli {
namespace {

std::string LocalHostName() {
  char name[256] = {};
  // One byte is kept back so the zero-filled buffer stays terminated even when the name is cut
  // short; on failure, the empty name makes any recorded host be shown.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

bool LockForWriting(const std::string& path, bool goAhead, ProjectLock& lock, std::ostream& err) {
  LockHolder holder;
  const ProjectLock::State state = lock.Acquire(path, &holder);
  if (state == ProjectLock::State::Acquired) return true;
  // A file not there yet is open nowhere; where it cannot be made, the write says why.
  if (state == ProjectLock::State::Unavailable && !std::filesystem::is_regular_file(path)) {
    return true;
  }
  err << path << ": ";
  if (state == ProjectLock::State::HeldElsewhere) {
    err << "open in another window";
    if (holder.pid > 0) {
      err << " (process " << holder.pid;
      if (!holder.host.empty() && holder.host != LocalHostName()) err << " on " << holder.host;
      err << ")";
    }
  } else {
    err << "cannot tell whether a window has it open (no lock: " << lock.problem() << ")";
  }
  if (goAhead) {
    err << "; written all the same (" << kEvenIfOpen << ")\n";
    return true;
  }
  err << "; not written (" << kEvenIfOpen << " writes it all the same)\n";
  return false;
}

}  // namespace korvane::cli
