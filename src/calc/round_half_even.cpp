#include "calc/round_half_even.h"

#include <cmath>
#include <cstdint>

namespace korvane {

double RoundHalfEven(double x, int n) {
  if (!std::isfinite(x)) return x;
  const int guard = n < 4 ? 4 - n : 1;
  const int64_t m = static_cast<int64_t>(std::pow(10.0, guard));
  const int64_t h = m / 2;
  const double scaled = x * std::pow(10.0, n + guard);
  // Beyond this the value has no digits left to round; 64 bits keep large inputs defined.
  if (std::fabs(scaled) >= 9.0e18) return x;
  const int64_t v = static_cast<int64_t>(x >= 0 ? scaled + 0.5 : scaled - 0.5);
  const int64_t r = v % m;
  int64_t q;
  if (r == h || r == -h) {
    q = v / m;
    if (q % 2 != 0) q += v >= 0 ? 1 : -1;
  } else {
    q = v >= 0 ? (v + h) / m : (v - h) / m;
  }
  return static_cast<double>(q) / std::pow(10.0, n);
}

}  // namespace korvane
