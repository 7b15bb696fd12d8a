#pragma once
// One serial port over POSIX termios, owning its descriptor: opened exclusively at 9600 8N1
// raw (no flow control, DTR and RTS asserted where the device has them, input flushed), and
// read with a total timeout of 300 ms. Only receiving is needed: the instrument link is
// one-way.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

class ReadInterrupt;

inline constexpr int kLinkBaud = 9600;
inline constexpr std::chrono::milliseconds kReadTimeout{300};

// Why a port did not open; the upload dialog tells the user about missing permissions.
enum class PortOpenFault { None, NotFound, Busy, NoPermission, NotSerial, Other };

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort() { Close(); }
  SerialPort(SerialPort&& other) noexcept;
  SerialPort& operator=(SerialPort&& other) noexcept;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens and configures device; nothing stays open on failure. fault, when given, says why.
  static std::optional<SerialPort> Open(const std::string& device, int baud = kLinkBaud,
                                        PortOpenFault* fault = nullptr);

  // Reads until count bytes have arrived or timeout has passed since the call, whichever
  // comes first; returns the number of bytes copied to dest (0: silence, a hang-up or an
  // interrupt). The rest of dest is untouched.
  std::size_t Read(std::uint8_t* dest, std::size_t count, const ReadInterrupt* interrupt = nullptr,
                   std::chrono::milliseconds timeout = kReadTimeout);
  // Waits up to timeout for the first byte, then returns at once with what has arrived (at
  // most count). A zero timeout only takes what is already there.
  std::size_t ReadAvailable(std::uint8_t* dest, std::size_t count,
                            const ReadInterrupt* interrupt = nullptr,
                            std::chrono::milliseconds timeout = kReadTimeout);

  // Closing twice is harmless.
  void Close();
  bool isOpen() const { return fd_ >= 0; }
  // The far end went away (cable pulled, pseudo-terminal closed): reads return 0 at once
  // from now on, so callers stop waiting on this port.
  bool hungUp() const { return hungUp_; }
  int fd() const { return fd_; }
  const std::string& device() const { return device_; }

 private:
  std::size_t ReadUntil(std::uint8_t* dest, std::size_t count, const ReadInterrupt* interrupt,
                        std::chrono::milliseconds timeout, bool returnOnFirstData);

  int fd_ = -1;
  bool hungUp_ = false;
  std::string device_;
};

}  // namespace korvane
