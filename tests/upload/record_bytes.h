/*
 * Builds input bytes for upload tests. RecordBytes lays out one record from its fields, Start
 * makes a 16-byte leading block that carries an identifier and a big-endian record count, and
 * NoiseBytes makes repeatable filler. The helpers share no state, and Append joins their outputs
 * in whatever order a test wants.
 */
#pragma once
// Instrument records written byte by byte, the way a hammer lays them out.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace korvane::test {

struct RecordBytes {
  char letters[2] = {'K', 'L'};
  int number = 7;
  int areas = 10;
  std::uint8_t date[6] = {20, 5, 26, 14, 3, 9};
  std::uint8_t surface = 0;
  std::uint8_t direction = 0;
  std::uint8_t degrees = 0;
  std::uint8_t pumped = 0;
  std::uint8_t code = 0;
  std::uint8_t carbonation = 5;       // every area, tenths of a millimetre
  std::uint8_t firstReading = 30;     // reading k of area a is firstReading + (a + k) % 20

  // The size is 16 + 17 × areas bytes. With the defaults that is 2 letters, 2 number bytes (high
  // byte first), 1 area count, 6 date, 5 setting, 10 carbonation and 160 reading bytes, 186 in
  // all. Area 5 reads 35 to 49 and then wraps to 30 at k = 15.
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> r;
    r.push_back(static_cast<std::uint8_t>(letters[0]));
    r.push_back(static_cast<std::uint8_t>(letters[1]));
    r.push_back(static_cast<std::uint8_t>(number >> 8));
    r.push_back(static_cast<std::uint8_t>(number & 0xFF));
    r.push_back(static_cast<std::uint8_t>(areas));
    r.insert(r.end(), date, date + 6);
    for (std::uint8_t b : {surface, direction, degrees, pumped, code}) r.push_back(b);
    for (int a = 0; a < areas; ++a) r.push_back(carbonation);
    for (int a = 0; a < areas; ++a) {
      for (int k = 0; k < 16; ++k) r.push_back(static_cast<std::uint8_t>(firstReading + (a + k) % 20));
    }
    return r;
  }
};

// The identifier is cut or zero-padded to six bytes, so the block is always 16 bytes long. A count
// of 300 ends in 0x01, 0x2C.
inline std::vector<std::uint8_t> Start(int count, const std::string& id = "V1.000") {
  std::vector<std::uint8_t> b(id.begin(), id.end());
  b.resize(6, 0);
  std::vector<std::uint8_t> header = {1, 2, 3, 4, 5, 6, 7, 8,
                                      static_cast<std::uint8_t>(count >> 8),
                                      static_cast<std::uint8_t>(count & 0xFF)};
  b.insert(b.end(), header.begin(), header.end());
  return b;
}

// Line noise: size bytes of a fixed random sequence.
inline std::vector<std::uint8_t> NoiseBytes(std::size_t size, unsigned seed = 20261214) {
  // A fixed seed gives the same bytes on every run, and each 32-bit draw keeps only its low byte.
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

inline void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

}  // namespace korvane::test
