#include "serial/read_interrupt.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace korvane {

ReadInterrupt::ReadInterrupt() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReadInterrupt::~ReadInterrupt() {
  if (fd_ >= 0) ::close(fd_);
}

bool ReadInterrupt::WaitFor(std::chrono::milliseconds duration) const {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + duration;
  pollfd fd{fd_, POLLIN, 0};
  while (!triggered()) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    // Without the descriptor only the flag tells, so it is looked at every few milliseconds.
    const int slice = static_cast<int>(fd_ >= 0 ? left : std::min<long long>(left, 5));
    if (::poll(&fd, 1, slice) < 0 && errno != EINTR) break;
  }
  return triggered();
}

void ReadInterrupt::Trigger() {
  if (triggered_.exchange(true)) return;
  if (fd_ >= 0) {
    std::uint64_t one = 1;
    // Never read back: the descriptor stays readable for every later poll.
    ssize_t written = ::write(fd_, &one, sizeof one);
    (void)written;
  }
}

}  // namespace korvane
