#pragma once
// Wakes every read that waits on a port sharing it: Cancel from the window ends a pending
// read at once instead of after its timeout. Once triggered it stays triggered.

#include <atomic>
#include <chrono>

namespace korvane {

class ReadInterrupt {
 public:
  ReadInterrupt();
  ~ReadInterrupt();
  ReadInterrupt(const ReadInterrupt&) = delete;
  ReadInterrupt& operator=(const ReadInterrupt&) = delete;

  // Safe from any thread, any number of times.
  void Trigger();
  bool triggered() const { return triggered_.load(); }
  // Sleeps for duration, waking at once when triggered; true when it was triggered.
  bool WaitFor(std::chrono::milliseconds duration) const;
  // Readable once triggered; reads poll it beside the port.
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::atomic<bool> triggered_{false};
};

}  // namespace korvane
