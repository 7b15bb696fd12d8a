/*
 * Reads the steady clock as milliseconds, cut to 32 bits, to reseed the random source.
 */
#include "document/random_source.h"

#include <chrono>

namespace korvane {

uint32_t MillisecondsSinceBoot() {
  auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  return static_cast<uint32_t>(since.count());
}

}  // namespace korvane
