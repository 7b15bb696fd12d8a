#include "calc/round_half_even.h"

#include <cmath>
#include <cstdint>

namespace korvane {
namespace {

// 10^k: exact for 0 <= k <= 22, the same value std::pow gives, without its cost on the
// hot path (every rebound mean and strength passes here).
double PowerOfTen(int k) {
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (k >= 0 && k <= 22) return kExact[k];
  return std::pow(10.0, k);
}

}  // namespace

double RoundHalfEven(double x, int n) {
  if (!std::isfinite(x)) return x;
  const int guard = n < 4 ? 4 - n : 1;
  const int64_t m = static_cast<int64_t>(PowerOfTen(guard));
  const int64_t h = m / 2;
  const double scaled = x * PowerOfTen(n + guard);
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
  return static_cast<double>(q) / PowerOfTen(n);
}

}  // namespace korvane
