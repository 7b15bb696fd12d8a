#pragma once
// QR codes of signed statements (libqrencode): byte mode, medium error correction, and no
// larger than a phone reads reliably from a printed page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/result.h"

namespace korvane {

// Version 18 is 89 modules wide: at the default 30 mm a module is about 0.34 mm.
inline constexpr int kMaxQrVersion = 18;

struct QrMatrix {
  int version = 0;
  int size = 0;                    // modules per side, without the quiet zone
  std::vector<std::uint8_t> dark;  // size × size, row by row, 1 = dark
  bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)] != 0; }
};

// The code of text at medium error correction; an error when it needs a version above
// maxVersion.
Result<QrMatrix> EncodeQr(std::string_view text, int maxVersion = kMaxQrVersion);

// A black-and-white PNG of the code with a quiet zone of 4 modules, each module scale pixels.
std::string QrPng(const QrMatrix& qr, int scale);

}  // namespace korvane
