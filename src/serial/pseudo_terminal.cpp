/*
 * Opens a pseudo-terminal whose slave path another program uses as a serial port, and writes to it
 * through the master. The object owns the master descriptor: moves hand it over and leave -1
 * behind, and the destructor closes it. SlaveOpen uses poll's hang-up flag to tell whether any
 * slave descriptor is open. WaitFor checks that every 5 ms, and Write retries on the nonblocking
 * master until its deadline.
 */
#include "serial/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "serial/read_interrupt.h"

namespace korvane {

Result<PseudoTerminal> PseudoTerminal::Create() {
  // With O_NONBLOCK, Write never blocks when the receiver stops reading; it waits in poll instead.
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master < 0) return Error{std::string("posix_openpt: ") + std::strerror(errno)};
  PseudoTerminal pty;
  pty.master_ = master;
  char name[128];
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
    // Returning here destroys pty, whose destructor closes the master.
    return Error{std::string("pseudo-terminal: ") + std::strerror(errno)};
  }
  pty.slavePath_ = name;
  // Raw from the start, so nothing the instrument sends is changed or echoed before the
  // receiver configures the line itself.
  int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) return Error{pty.slavePath_ + ": " + std::strerror(errno)};
  // The slave is opened only to make it raw and is closed again, so SlaveOpen reports a hang-up
  // until the receiver opens the path.
  termios tio{};
  if (::tcgetattr(slave, &tio) == 0) {
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
  }
  ::close(slave);
  return pty;
}

PseudoTerminal::~PseudoTerminal() { CloseMaster(); }

PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : master_(other.master_), slavePath_(std::move(other.slavePath_)) {
  // Leaves the source holding -1 so its destructor closes nothing.
  other.master_ = -1;
}

PseudoTerminal& PseudoTerminal::operator=(PseudoTerminal&& other) noexcept {
  if (this != &other) {
    // The master held so far is closed first, so it is not leaked when replaced.
    CloseMaster();
    master_ = other.master_;
    slavePath_ = std::move(other.slavePath_);
    other.master_ = -1;
  }
  return *this;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) {
    ::close(master_);
    master_ = -1;
  }
}

bool PseudoTerminal::SlaveOpen() const {
  if (master_ < 0) return false;
  // With no slave descriptor open anywhere the master reports a hang-up.
  pollfd fd{master_, 0, 0};
  // A failing poll counts as no slave open.
  if (::poll(&fd, 1, 0) < 0) return false;
  return !(fd.revents & POLLHUP);
}

bool PseudoTerminal::WaitFor(bool open, std::chrono::milliseconds timeout,
                             const ReadInterrupt* stop) const {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (SlaveOpen() == open) return true;
    if (stop && stop->triggered()) return false;
    // A timeout of zero or less sets no deadline: the wait ends only on the wanted state or on
    // stop.
    if (timeout.count() > 0 && std::chrono::steady_clock::now() >= until) return false;
    if (stop) {
      // Waits on stop in place of a sleep, at most 5 ms per round.
      stop->WaitFor(std::chrono::milliseconds(5));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

bool PseudoTerminal::WaitForSlaveOpen(std::chrono::milliseconds timeout,
                                      const ReadInterrupt* stop) const {
  return WaitFor(true, timeout, stop);
}

bool PseudoTerminal::WaitForSlaveClosed(std::chrono::milliseconds timeout,
                                        const ReadInterrupt* stop) const {
  return WaitFor(false, timeout, stop);
}

Status PseudoTerminal::Write(std::span<const std::uint8_t> bytes,
                             std::chrono::milliseconds timeout) const {
  auto until = std::chrono::steady_clock::now() + timeout;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    // EAGAIN means the terminal's buffer is full and EINTR a signal; both, like a zero-byte write,
    // are retried.
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return Error{std::string("write: ") + std::strerror(errno)};
    }
    // ceil keeps a remainder under one millisecond from rounding to zero and failing early.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return Error{"write: the receiver does not take the data"};
    // Waits for room at most 50 ms at a time so the deadline is rechecked; with 120 ms left and no
    // progress, the waits are 50, 50 and 20 ms.
    pollfd fd{master_, POLLOUT, 0};
    ::poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 50)));
  }
  return Status::Ok();
}

}  // namespace korvane
