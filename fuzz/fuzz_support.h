#pragma once
// Small helpers shared by the fuzz harnesses: inputs become real files in a private folder
// (the readers under test take paths), written in place so that a run stays fast; and the
// evaluation context of the harnesses that evaluate what they read.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "calc/calc_context.h"
#include "calc/rule_cache.h"

namespace korvane::fuzz {

inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    // A memory file system where there is one: the readers under test write back and fsync
    // (settings with defaults, the recent-file list), which would dominate every run on disk.
    char shm[] = "/dev/shm/korvane-fuzz-XXXXXX";
    char tmp[] = "/tmp/korvane-fuzz-XXXXXX";
    const char* made = ::mkdtemp(shm);
    if (!made) made = ::mkdtemp(tmp);
    if (!made) ::abort();
    return std::string(made);
  }();
  return dir;
}

// Replaces the contents of ScratchDir()/name with the input and returns its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, std::size_t size) {
  const std::string path = ScratchDir() + "/" + name;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ::abort();
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n <= 0) ::abort();
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return path;
}

// Evaluation with the national rule files of the build, each file read once per RulePass,
// without the pauses the application makes between retries.
inline CalcContext BuiltRulesContext() {
  CalcContext c;
  c.appDir = std::string(KORVANE_BIN_DIR) + "/";
  c.cache = std::make_shared<RuleCache>();
  c.wait = [](int) {};
  return c;
}

}  // namespace korvane::fuzz
