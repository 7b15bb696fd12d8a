#include "serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "serial/read_interrupt.h"

namespace korvane {
namespace {

speed_t SpeedOf(int baud) {
  switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
  }
}

PortOpenFault FaultOf(int err) {
  switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return PortOpenFault::NotFound;
    case EBUSY: return PortOpenFault::Busy;
    case EACCES:
    case EPERM: return PortOpenFault::NoPermission;
    case ENOTTY:
    case EINVAL: return PortOpenFault::NotSerial;
    default: return PortOpenFault::Other;
  }
}

bool Configure(int fd, int baud) {
  // No one else may open the device while the transfer runs: TIOCEXCL for every program,
  // the lock for those that take it (root is not held back by TIOCEXCL).
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) errno = EBUSY;
    return false;
  }
  if (::ioctl(fd, TIOCEXCL) != 0) return false;
  termios tio{};
  if (::tcgetattr(fd, &tio) != 0) return false;
  ::cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  tio.c_iflag |= IGNBRK;
  // Reads wait in poll(); the driver hands over whatever has arrived.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  speed_t speed = SpeedOf(baud);
  if (speed == B0) return false;
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return false;
  if (::tcsetattr(fd, TCSANOW, &tio) != 0) return false;
  // Some hammers take their supply or their "ready" from DTR/RTS. Pseudo-terminals and a few
  // adapters have no modem lines: that is not a reason to refuse the port.
  int lines = TIOCM_DTR | TIOCM_RTS;
  (void)::ioctl(fd, TIOCMBIS, &lines);
  // Whatever arrived before we were listening is not part of a transmission.
  return ::tcflush(fd, TCIOFLUSH) == 0;
}

}  // namespace

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(other.fd_), hungUp_(other.hungUp_), device_(std::move(other.device_)) {
  other.fd_ = -1;
}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    hungUp_ = other.hungUp_;
    device_ = std::move(other.device_);
    other.fd_ = -1;
  }
  return *this;
}

std::optional<SerialPort> SerialPort::Open(const std::string& device, int baud,
                                           PortOpenFault* fault) {
  if (fault) *fault = PortOpenFault::None;
  // O_NONBLOCK: opening must not wait for a carrier, and reads wait in poll() only.
  int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (fault) *fault = FaultOf(errno);
    return std::nullopt;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    if (fault) *fault = PortOpenFault::NotSerial;
    return std::nullopt;
  }
  if (!Configure(fd, baud)) {
    int err = errno;
    ::close(fd);
    if (fault) *fault = FaultOf(err) == PortOpenFault::Busy ? PortOpenFault::Busy : PortOpenFault::NotSerial;
    return std::nullopt;
  }
  SerialPort port;
  port.fd_ = fd;
  port.device_ = device;
  return port;
}

void SerialPort::Close() {
  if (fd_ >= 0) {
    // Pseudo-terminals keep the exclusive flag past the last close; give the line back.
    (void)::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
  }
}

std::size_t SerialPort::Read(std::uint8_t* dest, std::size_t count, const ReadInterrupt* interrupt,
                             std::chrono::milliseconds timeout) {
  return ReadUntil(dest, count, interrupt, timeout, false);
}

std::size_t SerialPort::ReadAvailable(std::uint8_t* dest, std::size_t count,
                                      const ReadInterrupt* interrupt,
                                      std::chrono::milliseconds timeout) {
  return ReadUntil(dest, count, interrupt, timeout, true);
}

std::size_t SerialPort::ReadUntil(std::uint8_t* dest, std::size_t count,
                                  const ReadInterrupt* interrupt, std::chrono::milliseconds timeout,
                                  bool returnOnFirstData) {
  using Clock = std::chrono::steady_clock;
  if (fd_ < 0 || hungUp_ || count == 0) return 0;
  const auto deadline = Clock::now() + timeout;
  std::size_t got = 0;
  bool first = true;
  while (got < count) {
    if (interrupt && interrupt->triggered()) break;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    // One look at the port even with nothing left to wait (a zero timeout takes what is there).
    if (left.count() <= 0 && !first) break;
    first = false;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {interrupt ? interrupt->fd() : -1, POLLIN, 0}};
    int ready = ::poll(fds, interrupt ? 2 : 1, static_cast<int>(std::max<long>(0, left.count())));
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      if (left.count() <= 0) break;
      continue;
    }
    if (fds[0].revents & POLLIN) {
      ssize_t n = ::read(fd_, dest + got, count - got);
      if (n > 0) {
        got += static_cast<std::size_t>(n);
        if (returnOnFirstData) break;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      // 0 or EIO after POLLIN: the other end is gone.
      hungUp_ = true;
      break;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      hungUp_ = true;
      break;
    }
    if (interrupt && (fds[1].revents & POLLIN)) break;
  }
  return got;
}

}  // namespace korvane
