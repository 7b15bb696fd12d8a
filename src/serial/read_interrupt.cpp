#include "serial/read_interrupt.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace korvane {

ReadInterrupt::ReadInterrupt() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ReadInterrupt::~ReadInterrupt() {
  if (fd_ >= 0) ::close(fd_);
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
