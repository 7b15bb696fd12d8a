#pragma once
// An 8-bit greyscale picture in memory, row by row, as a QR reader wants it.
#include <cstdint>
#include <vector>

namespace korvane {

struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height
};

}  // namespace korvane
