#pragma once
// A pseudo-terminal pair standing in for an instrument: we keep the master side, a receiver
// opens the slave path as it would open a serial device.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "records/result.h"

namespace korvane {

class ReadInterrupt;

class PseudoTerminal {
 public:
  // Opens a new pair; the slave side is set raw and closed again until a receiver opens it.
  static Result<PseudoTerminal> Create();
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(PseudoTerminal&& other) noexcept;
  PseudoTerminal& operator=(PseudoTerminal&& other) noexcept;
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& slavePath() const { return slavePath_; }

  // True while some program holds the slave side open.
  bool SlaveOpen() const;
  // Wait (checking every 5 ms) until the slave is opened / closed; false on timeout or stop.
  // A zero timeout waits until stop.
  bool WaitForSlaveOpen(std::chrono::milliseconds timeout, const ReadInterrupt* stop = nullptr) const;
  bool WaitForSlaveClosed(std::chrono::milliseconds timeout, const ReadInterrupt* stop = nullptr) const;

  // Writes every byte (waiting while the slave's input is full, at most timeout in all).
  Status Write(std::span<const std::uint8_t> bytes,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  void CloseMaster();

 private:
  bool WaitFor(bool open, std::chrono::milliseconds timeout, const ReadInterrupt* stop) const;
  int master_ = -1;
  std::string slavePath_;
};

}  // namespace korvane
