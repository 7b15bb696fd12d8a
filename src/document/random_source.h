#pragma once
// The run's one source of random whole numbers 0 … 32767 (the random fills of the input
// dialogs draw from it). A linear congruential generator, seeded at start-up and reseeded by
// the 随机 buttons with the milliseconds since the system started.

#include <cstdint>
#include <functional>

namespace korvane {

// Milliseconds since the system started (a monotonic clock), cut to 32 bits.
uint32_t MillisecondsSinceBoot();

class RandomSource {
 public:
  static constexpr int kMax = 32767;
  using Clock = std::function<uint32_t()>;

  explicit RandomSource(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  // Seeds from the clock; tests put a fixed clock in place to repeat a fill.
  void Reseed() { Seed(clock_ ? clock_() : MillisecondsSinceBoot()); }
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

 private:
  uint32_t state_;
  Clock clock_;
};

}  // namespace korvane
