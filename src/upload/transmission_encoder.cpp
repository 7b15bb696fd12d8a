/*
 * Builds the byte string a hammer would upload: identification and header, one record per member,
 * then an optional end mark. Each record field is the inverse of a decoder mapping in
 * upload_protocol. Values outside the instrument's ranges are clamped or replaced by a neutral
 * value rather than sent as bytes the receiver would refuse.
 */
#include "upload/transmission_encoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "upload/record_plausibility.h"
#include "upload/upload_protocol.h"

namespace korvane {
namespace {

// Entry i is what AngleIndexFromInstrument turns back into index i; direction 0 is the upward
// side.
struct Degrees {
  std::uint8_t direction;
  std::uint8_t degrees;
};
// Angle index 0..8 as the instrument sends it.
constexpr Degrees kAngles[] = {{0, 90}, {0, 60}, {0, 45}, {0, 30}, {0, 0},
                               {1, 30}, {1, 45}, {1, 60}, {1, 90}};

// Searches the decoder's own table, so both directions agree; a standard no code maps to is sent
// as code 0.
std::uint8_t InstrumentCodeOf(int standard) {
  // First code that maps to the standard (code 10 repeats code 1).
  for (int code = 0; code <= 9; ++code) {
    if (StandardFromInstrumentCode(static_cast<std::uint8_t>(code)) == standard) {
      return static_cast<std::uint8_t>(code);
    }
  }
  return 0;
}

std::uint8_t CarbonationTenths(std::int8_t quarters) {
  // 81 is the first byte above kMaxCarbonationTenths, which the decoder reads as -1.
  if (quarters < 0) return kMaxCarbonationTenths + 1;
  // Smallest c with 2c/5 == quarters, so the receiver gets the same quarter millimetres.
  int tenths = (5 * quarters + 1) / 2;
  // Example: 3 quarters gives (15 + 1) / 2 = 8 tenths, decoded as 2 * 8 / 5 = 3; 33 quarters gives
  // 83, capped to 80, which decodes as 32.
  return static_cast<std::uint8_t>(std::min(tenths, kMaxCarbonationTenths));
}

void PutDate(const MemberRecord& m, std::uint8_t* out) {
  std::string text(FieldText(m.testDate));
  int v[6] = {};
  int year = 0;
  if (std::sscanf(text.c_str(), "20%2d-%2d-%2d %2d:%2d:%2d", &v[0], &v[1], &v[2], &v[3], &v[4],
                  &v[5]) == 6) {
  } else if (auto utf8 = GbkToUtf8(text);
             utf8 && std::sscanf(utf8->c_str(), "%4d年%2d月%2d日", &year, &v[1], &v[2]) == 3) {
    v[0] = year % 100;
  } else {
    std::fill(std::begin(v), std::end(v), 0);
  }
  // The decoder prints each byte with %02d, so every field is kept to 0..99.
  for (int i = 0; i < 6; ++i) out[i] = static_cast<std::uint8_t>(std::clamp(v[i], 0, 99));
  // No date rather than one the receiver refuses as line noise.
  if (!IsInstrumentDate(std::span<const std::uint8_t, 6>(out, 6))) std::fill(out, out + 6, 0);
}

}  // namespace

// The count goes big-endian into header bytes 8 and 9, e.g. 300 as 0x01 0x2C; the rest stays zero
// and a short identification is zero-padded.
std::vector<std::uint8_t> EncodeTransmissionStart(int count, std::string_view identification) {
  std::vector<std::uint8_t> bytes(kIdentificationSize + kHeaderSize, 0);
  std::memcpy(bytes.data(), identification.data(),
              std::min(identification.size(), kIdentificationSize));
  bytes[kIdentificationSize + 8] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
  bytes[kIdentificationSize + 9] = static_cast<std::uint8_t>(count & 0xFF);
  return bytes;
}

std::vector<std::uint8_t> EncodeMemberRecord(const MemberRecord& m, int fallbackNumber) {
  const int areas = AreaCount(m);
  std::vector<std::uint8_t> r(RecordLength(areas), 0);

  std::string_view name = FieldText(m.name);
  auto letter = [](char c) { return IsInstrumentNameLetter(static_cast<std::uint8_t>(c)); };
  // Up to five digits can exceed 16 bits, e.g. KL70000, which then goes as GJ with fallbackNumber.
  bool plain = name.size() >= 3 && name.size() <= 7 && letter(name[0]) && letter(name[1]) &&
               std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
  long number = plain ? std::strtol(std::string(name.substr(2)).c_str(), nullptr, 10) : -1;
  if (plain && number <= 0xFFFF) {
    r[0] = static_cast<std::uint8_t>(name[0]);
    r[1] = static_cast<std::uint8_t>(name[1]);
  } else {
    r[0] = 'G';
    r[1] = 'J';
    number = fallbackNumber & 0xFFFF;
  }
  r[2] = static_cast<std::uint8_t>(number >> 8);
  r[3] = static_cast<std::uint8_t>(number & 0xFF);
  r[4] = static_cast<std::uint8_t>(areas);
  PutDate(m, &r[5]);
  r[11] = m.surface <= 2 ? m.surface : 0;
  const Degrees& angle = kAngles[m.angle <= 8 ? m.angle : 4];
  r[12] = angle.direction;
  r[13] = angle.degrees;
  r[14] = m.pumped ? 1 : 0;
  r[15] = InstrumentCodeOf(m.standard);
  // All carbonation bytes come first, then the readings: with 2 areas, carbonation sits at 16 and
  // 17 and area 1's readings start at 16 + 2 + 16 = 34.
  for (int a = 0; a < areas; ++a) {
    r[kRecordFixedSize + static_cast<std::size_t>(a)] = CarbonationTenths(m.areaCarbonation[a]);
    for (int k = 0; k < kReadingsPerArea; ++k) {
      // The instrument's scale: a larger value in a file is sent as the largest it can read.
      r[kRecordFixedSize + static_cast<std::size_t>(areas + a * kReadingsPerArea + k)] =
          static_cast<std::uint8_t>(std::min<int>(m.readings[a][k], kMaxInstrumentReading));
    }
  }
  return r;
}

std::vector<std::uint8_t> EncodeTransmission(std::span<const MemberRecord> members, bool endMark) {
  std::vector<std::uint8_t> bytes = EncodeTransmissionStart(static_cast<int>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i) {
    // The 1-based position numbers members whose names cannot be sent, so they decode as GJ001,
    // GJ002 and so on.
    std::vector<std::uint8_t> r = EncodeMemberRecord(members[i], static_cast<int>(i) + 1);
    bytes.insert(bytes.end(), r.begin(), r.end());
  }
  if (endMark) bytes.push_back(kEndMark);
  return bytes;
}

}  // namespace korvane
