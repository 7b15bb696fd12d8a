#include "upload/upload_protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "records/name_lists.h"
#include "upload/record_plausibility.h"

namespace korvane {
namespace {

// Byte i of a record, 0 beyond the data that arrived.
std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t i) {
  return i < bytes.size() ? bytes[i] : 0;
}

bool IsVersionText(const std::uint8_t* t) {
  auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
  return (t[0] == 'V' || t[0] == 'v') && digit(t[1]) && t[2] == '.' && digit(t[3]) &&
         digit(t[4]) && digit(t[5]);
}

// Instrument standard codes 0..10.
constexpr int kStandardOfCode[] = {5, 10, 11, 12, 0, 2, 6, 14, 13, 8, 10};

}  // namespace

bool IsAcceptedIdentification(std::span<const std::uint8_t> text) {
  if (text.size() < kIdentificationSize || !IsVersionText(text.data())) return false;
  // Same shape as "V1.000": a case-insensitive byte compare is a version compare.
  for (std::size_t i = 0; i < kIdentificationSize; ++i) {
    int a = std::tolower(text[i]);
    int b = std::tolower(static_cast<unsigned char>(kLowestIdentification[i]));
    if (a != b) return a > b;
  }
  return true;
}

int HeaderMemberCount(std::span<const std::uint8_t> header) {
  return ByteAt(header, 8) * 256 + ByteAt(header, 9);
}

int AngleIndexFromInstrument(std::uint8_t direction, std::uint8_t degrees) {
  bool up = direction == 0;
  switch (degrees) {
    case 0: return 4;
    case 30: return up ? 3 : 5;
    case 45: return up ? 2 : 6;
    case 60: return up ? 1 : 7;
    case 90: return up ? 0 : 8;
    default: return 0;
  }
}

int StandardFromInstrumentCode(std::uint8_t code) {
  return code < std::size(kStandardOfCode) ? kStandardOfCode[code] : 0;
}

std::int8_t CarbonationFromInstrument(std::uint8_t tenths) {
  if (tenths > kMaxCarbonationTenths) return -1;
  // c/10 mm in quarter millimetres, truncated.
  return static_cast<std::int8_t>(2 * tenths / 5);
}

MemberRecord DecodeMemberRecord(std::span<const std::uint8_t> r) {
  MemberRecord m = MakeEmptyMember();
  // The instrument sends neither a kind nor a design grade: mark both as not set rather than
  // let them read as 梁 and C25, so the inspector is asked to set them.
  m.kind = kKindNotSet;
  std::memcpy(m.designGrade, kGradeNotSet.data(), kGradeNotSet.size());

  // Two letters and a number of at least three digits: KL007. Letters are character codes;
  // a code that is no visible ASCII character is left out so the name stays a valid text.
  std::string name;
  for (std::size_t i = 0; i < 2; ++i) {
    std::uint8_t c = ByteAt(r, i);
    if (c > 0x20 && c < 0x7F) name += static_cast<char>(c);
  }
  char number[8];
  std::snprintf(number, sizeof number, "%03d", ByteAt(r, 2) * 256 + ByteAt(r, 3));
  name += number;
  std::memcpy(m.name, name.data(), std::min(name.size(), sizeof m.name - 1));
  std::memcpy(m.shortName, name.data(), std::min(name.size(), sizeof m.shortName - 1));

  int areas = ByteAt(r, 4);
  int kept = std::min(areas, kMaxAreas);
  m.areaCount = static_cast<std::uint8_t>(kept);

  // Bytes of any value: the text is cut to the field rather than written past it. Six zeros
  // come from an instrument without a clock: no date rather than "2000-00-00".
  char date[64] = {};
  if (ByteAt(r, 5) | ByteAt(r, 6) | ByteAt(r, 7) | ByteAt(r, 8) | ByteAt(r, 9) | ByteAt(r, 10)) {
    std::snprintf(date, sizeof date, "20%02d-%02d-%02d %02d:%02d:%02d", ByteAt(r, 5), ByteAt(r, 6),
                  ByteAt(r, 7), ByteAt(r, 8), ByteAt(r, 9), ByteAt(r, 10));
  }
  std::memcpy(m.testDate, date, std::min(std::strlen(date), sizeof m.testDate - 1));

  std::uint8_t surface = ByteAt(r, 11);
  m.surface = surface > 2 ? 0 : surface;
  m.angle = static_cast<std::uint8_t>(AngleIndexFromInstrument(ByteAt(r, 12), ByteAt(r, 13)));
  m.pumped = ByteAt(r, 14) != 0 ? 1 : 0;
  m.standard = static_cast<std::int8_t>(StandardFromInstrumentCode(ByteAt(r, 15)));

  for (int a = 0; a < kept; ++a) {
    std::int8_t depth = CarbonationFromInstrument(ByteAt(r, kRecordFixedSize + a));
    m.areaCarbonation[a] = depth;
    for (int k = 0; k < 3; ++k) m.carbonationReadings[a][k] = depth;
  }
  // The readings follow all N carbonation bytes, also when only 71 areas are kept.
  const std::size_t readingsAt = kRecordFixedSize + static_cast<std::size_t>(areas);
  for (int a = 0; a < kept; ++a) {
    for (int k = 0; k < kReadingsPerArea; ++k) {
      m.readings[a][k] = ByteAt(r, readingsAt + static_cast<std::size_t>(a * kReadingsPerArea + k));
    }
  }
  return m;
}

DecodedMembers DecodeMembers(std::span<const std::uint8_t> data, int announced,
                             const std::function<bool(int done)>& progress) {
  DecodedMembers out;
  std::size_t pos = 0;
  for (int i = 0; i < announced; ++i) {
    if (pos >= data.size()) break;
    if (data[pos] == kEndMark) {
      out.endMark = true;
      break;
    }
    std::span<const std::uint8_t> record = data.subspan(pos);
    int areas = record.size() > 4 ? record[4] : 0;
    std::size_t length = RecordLength(areas);
    // Checked before the length: noise is told as noise, also when it claims more bytes than came.
    if (std::string why = ImplausibleRecordReason(record.first(std::min(length, record.size())));
        !why.empty()) {
      out.refusedRecord = i + 1;
      out.refusedReason = std::move(why);
      break;
    }
    if (record.size() < length) {
      // Zeros in place of the readings that never came would pass for measurements.
      out.lastRecordCut = true;
      break;
    }
    if (areas > kMaxAreas) out.areasDropped += areas - kMaxAreas;
    out.members.push_back(DecodeMemberRecord(record.first(length)));
    pos += length;
    if (progress && !progress(i + 1)) break;
  }
  return out;
}

int CompleteRecordCounter::Update(std::span<const std::uint8_t> data) {
  while (!ended_ && count_ < announced_ && next_ < data.size()) {
    if (data[next_] == kEndMark) {
      ended_ = true;
      break;
    }
    if (data.size() - next_ <= 4) break;
    const std::size_t length = RecordLength(data[next_ + 4]);
    const std::size_t arrived = std::min(length, data.size() - next_);
    // What has arrived of a record is checked at once: noise is told without waiting for the
    // bytes its area count claims.
    if (std::string why = ImplausibleRecordReason(data.subspan(next_, arrived)); !why.empty()) {
      ended_ = true;
      refusedRecord_ = count_ + 1;
      refusedReason_ = std::move(why);
      break;
    }
    if (arrived < length) break;
    starts_.push_back(next_);
    next_ += length;
    ++count_;
  }
  return count_;
}

bool IdentificationScanner::Feed(std::span<const std::uint8_t> bytes) {
  if (found_) {
    rest_.insert(rest_.end(), bytes.begin(), bytes.end());
    return true;
  }
  window_.insert(window_.end(), bytes.begin(), bytes.end());
  for (;;) {
    auto v = std::find_if(window_.begin(), window_.end(),
                          [](std::uint8_t c) { return c == 'V' || c == 'v'; });
    window_.erase(window_.begin(), v);
    if (window_.size() < kIdentificationSize) return false;
    if (IsAcceptedIdentification(window_)) {
      std::copy_n(window_.begin(), kIdentificationSize, id_);
      rest_.assign(window_.begin() + kIdentificationSize, window_.end());
      window_.clear();
      found_ = true;
      return true;
    }
    window_.erase(window_.begin());
  }
}

std::string IdentificationScanner::identification() const {
  if (!found_) return {};
  return std::string(reinterpret_cast<const char*>(id_), kIdentificationSize);
}

DecodedStream DecodeUploadStream(std::span<const std::uint8_t> bytes) {
  DecodedStream out;
  IdentificationScanner scanner;
  if (!scanner.Feed(bytes)) return out;
  out.accepted = true;
  std::span<const std::uint8_t> rest = scanner.rest();
  std::span<const std::uint8_t> header = rest.first(std::min(rest.size(), kHeaderSize));
  out.announced = HeaderMemberCount(header);
  std::span<const std::uint8_t> data = rest.subspan(header.size());
  if (data.size() > kReceiveBufferSize) data = data.first(kReceiveBufferSize);
  out.decoded = DecodeMembers(data, out.announced);
  return out;
}

}  // namespace korvane
