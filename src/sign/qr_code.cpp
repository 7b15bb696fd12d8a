/*
 * Encodes text as a QR matrix with libqrencode and writes that matrix as a minimal greyscale PNG
 * built by hand. EncodeQr lets the library pick the smallest version that fits at level M, then
 * refuses versions above the limit. QrPng scales each module to a square of pixels inside a quiet
 * zone and deflates the rows with zlib. It then wraps the result in IHDR, IDAT and IEND chunks.
 */
#include "sign/qr_code.h"

#include <qrencode.h>
#include <zlib.h>

#include <memory>

namespace korvane {
namespace {

constexpr int kQuietZone = 4;

// Most significant byte first, as PNG requires for lengths, sizes and CRCs.
void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The PNG CRC covers the chunk type and data but not the length, so the body is gathered first
  // for crc32.
  std::string body = std::string(type, 4) + data;
  out += body;
  PutBigEndian(out, static_cast<std::uint32_t>(
                        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

Result<QrMatrix> EncodeQr(std::string_view text, int maxVersion) {
  // Version 0 lets libqrencode choose the smallest version that holds the text, and the unique_ptr
  // frees the code on every return.
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
      QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                        QR_ECLEVEL_M),
      &QRcode_free);
  if (!code) return Error{"文本过长，无法编成二维码"};
  if (code->version > maxVersion) {
    return Error{"二维码需要版本 " + std::to_string(code->version) + "，超过 " + std::to_string(maxVersion)};
  }
  QrMatrix qr;
  qr.version = code->version;
  qr.size = code->width;
  qr.dark.resize(static_cast<std::size_t>(qr.size * qr.size));
  // In libqrencode's module bytes, the lowest bit marks a dark module.
  for (std::size_t i = 0; i < qr.dark.size(); ++i) qr.dark[i] = code->data[i] & 1;
  return qr;
}

std::string QrPng(const QrMatrix& qr, int scale) {
  // Example: version 18 is 89 modules wide; with 8 quiet modules at scale 4 that gives (89 + 8) ×
  // 4 = 388 pixels per side.
  int side = (qr.size + 2 * kQuietZone) * scale;
  // 8-bit greyscale rows, each after its filter byte (0, none).
  std::string raw;
  raw.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side + 1));
  for (int y = 0; y < side; ++y) {
    raw += '\0';
    // Dividing by scale maps a pixel to a module, and subtracting the quiet zone makes the code
    // start at module 0. Negative or too-large indices fall in the white border.
    int my = y / scale - kQuietZone;
    for (int x = 0; x < side; ++x) {
      int mx = x / scale - kQuietZone;
      bool dark = mx >= 0 && my >= 0 && mx < qr.size && my < qr.size && qr.Dark(mx, my);
      raw += dark ? '\0' : '\xFF';
    }
  }
  // compressBound gives room for the worst case, and the string is then cut to the size compress2
  // reports.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);

  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(side));
  PutBigEndian(header, static_cast<std::uint32_t>(side));
  header += std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, greyscale, deflate, no filter choice, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", std::string());
  return png;
}

}  // namespace korvane
