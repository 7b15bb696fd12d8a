/*
 * Plays a recorded hammer upload into a pseudo-terminal at line speed. It waits for a receiver to
 * open the slave side, pauses for the configured delay, then writes in one write each byte that
 * has become due. Between writes it sleeps until the next byte's time. When a stop object is
 * given, it shortens every wait.
 */
#include "upload/hammer_simulator.h"

#include <algorithm>
#include <thread>

#include "serial/read_interrupt.h"

namespace korvane {
namespace {

using Clock = std::chrono::steady_clock;

void SleepUntil(Clock::time_point when, const ReadInterrupt* stop) {
  if (stop) {
    // Rounding up to whole milliseconds keeps the wait from ending before the byte is due.
    stop->WaitFor(std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now()));
  } else {
    std::this_thread::sleep_until(when);
  }
}

}  // namespace

Status RunHammerSimulation(const PseudoTerminal& pty, const HammerSimulation& sim,
                           const ReadInterrupt* stop) {
  if (!pty.WaitForSlaveOpen(sim.openTimeout, stop)) {
    return Error{stop && stop->triggered() ? "stopped" : "no receiver opened the port"};
  }
  SleepUntil(Clock::now() + sim.delay, stop);
  // Byte i is due at start + i * byteTime; whatever is due goes out in one write.
  const auto start = Clock::now();
  std::size_t sent = 0;
  while (sent < sim.bytes.size()) {
    if (stop && stop->triggered()) return Error{"stopped"};
    if (!pty.SlaveOpen()) return Error{"the receiver closed the port before the end"};
    std::size_t due = sim.bytes.size();
    if (sim.byteTime.count() > 0) {
      auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
      // With byteTime 1042 µs and 3000 µs elapsed, 3000/1042 = 2, plus one gives bytes 0 to 2 due.
      due = std::min(sim.bytes.size(), static_cast<std::size_t>(elapsed / sim.byteTime) + 1);
    }
    if (due > sent) {
      Status written = pty.Write({sim.bytes.data() + sent, due - sent});
      if (!written) return written;
      sent = due;
    }
    // Sleeps until byte index sent is due.
    if (sent < sim.bytes.size()) SleepUntil(start + sim.byteTime * static_cast<long>(sent), stop);
  }
  // Closing the master now could throw away bytes the receiver has not read yet.
  if (!pty.WaitForSlaveClosed(sim.closeTimeout, stop)) {
    return Error{"the receiver kept the port open after the transmission"};
  }
  return Status::Ok();
}

}  // namespace korvane
