#pragma once
// The run's one source of random whole numbers 0 … 32767 (the random fills of the input
// dialogs draw from it). A linear congruential generator, seeded once at start-up.

#include <cstdint>

namespace korvane {

class RandomSource {
 public:
  static constexpr int kMax = 32767;

  explicit RandomSource(uint32_t seed = 1) : state_(seed) {}
  void Seed(uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7fffu);
  }

 private:
  uint32_t state_;
};

}  // namespace korvane
