#pragma once
// A hammer on a pseudo-terminal: once a receiver opens the slave side it sends a
// transmission paced like the instrument's 9600-baud line, then waits for the receiver to
// let go of the port.

#include <chrono>
#include <cstdint>
#include <vector>

#include "records/result.h"
#include "serial/pseudo_terminal.h"

namespace korvane {

class ReadInterrupt;

struct HammerSimulation {
  std::vector<std::uint8_t> bytes;
  // 10 bits a byte at 9600 baud; zero sends as fast as the line takes it.
  std::chrono::microseconds byteTime{1042};
  // Between the receiver opening the port and the first byte.
  std::chrono::milliseconds delay{500};
  // How long to wait for a receiver; zero waits until stopped.
  std::chrono::milliseconds openTimeout{0};
  // After the last byte, how long the receiver may keep the port open.
  std::chrono::milliseconds closeTimeout{10000};
};

// Runs one simulated upload on pty. Fails when no receiver came, the receiver went away
// before everything was sent, or stop was triggered.
Status RunHammerSimulation(const PseudoTerminal& pty, const HammerSimulation& simulation,
                           const ReadInterrupt* stop = nullptr);

}  // namespace korvane
