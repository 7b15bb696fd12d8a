#pragma once
// Commands that write a project file take its lock for the time of the write, so a window
// that has the project open is not written over behind its back.

#include <ostream>
#include <string>

#include "document/project_lock.h"

namespace korvane::cli {

// Writes a project a window has open (or whose lock cannot be had) all the same.
inline constexpr const char* kEvenIfOpen = "--even-if-open";

// Takes the lock of the project about to be written to path into `lock`. When a window has it
// open, or no lock can be had for an existing file, says so on err and returns false, unless
// goAhead: then it says so and returns true.
bool LockForWriting(const std::string& path, bool goAhead, ProjectLock& lock, std::ostream& err);

}  // namespace korvane::cli
