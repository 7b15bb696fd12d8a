#pragma once
// The hammer's one-way upload: a 6-byte identification ("V1.000"), a 10-byte header whose
// bytes 8-9 give the member count (big-endian), then one record of 16 + 17*N bytes per member
// (N test areas), ended by 0xFE in a record position or by 300 ms of silence. Everything here
// works on bytes in memory only, so any byte string can be fed to it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/member_record.h"

namespace korvane {

inline constexpr std::size_t kIdentificationSize = 6;
inline constexpr std::size_t kHeaderSize = 10;
inline constexpr std::size_t kRecordFixedSize = 16;
inline constexpr std::size_t kBytesPerArea = 17;  // one carbonation byte, sixteen readings
inline constexpr std::uint8_t kEndMark = 0xFE;
inline constexpr std::size_t kReceiveBufferSize = 4096000;
inline constexpr std::string_view kLowestIdentification = "V1.000";
// Carbonation bytes above this (tenths of a millimetre) mean "not measured".
inline constexpr int kMaxCarbonationTenths = 80;

// A version text "V<d>.<ddd>" (V in either case) not less than V1.000, compared without
// regard to letter case. Anything else, line noise included, is refused.
bool IsAcceptedIdentification(std::span<const std::uint8_t> text);

// Member count of a header; bytes the header lacks count as 0.
int HeaderMemberCount(std::span<const std::uint8_t> header);

// Length of a record announcing areas test areas.
inline std::size_t RecordLength(int areas) {
  return kRecordFixedSize + kBytesPerArea * static_cast<std::size_t>(areas);
}

// Field mappings of a record.
int AngleIndexFromInstrument(std::uint8_t direction, std::uint8_t degrees);
int StandardFromInstrumentCode(std::uint8_t code);
// Carbonation byte in tenths of a millimetre to quarter millimetres (-1: not measured).
std::int8_t CarbonationFromInstrument(std::uint8_t tenths);

// Decodes the record that starts at record[0]; bytes beyond the span read as 0. A record
// announcing more than 71 areas keeps its first 71.
MemberRecord DecodeMemberRecord(std::span<const std::uint8_t> record);

struct DecodedMembers {
  std::vector<MemberRecord> members;
  bool endMark = false;        // a record position held 0xFE
  bool lastRecordCut = false;  // the data ended inside a record, which is left out
  int areasDropped = 0;        // test areas beyond 71 left out, over all records
  // The first record that cannot be what a hammer sent (1-based; 0: none) and why: it and
  // everything after it are left out, since the next record's place comes from its bytes.
  int refusedRecord = 0;
  std::string refusedReason;
};

// Decodes up to announced records from data, whole records only. progress, when given, hears the number of
// records done after each one and may return false to stop.
DecodedMembers DecodeMembers(std::span<const std::uint8_t> data, int announced,
                             const std::function<bool(int done)>& progress = {});

// Counts the records that have arrived whole while the data still come in, split the way
// DecodeMembers splits them: at most announced, none after an end mark or from the first
// implausible record on.
class CompleteRecordCounter {
 public:
  explicit CompleteRecordCounter(int announced) : announced_(announced) {}
  // data: everything received so far (it only grows). Returns the records complete in it.
  int Update(std::span<const std::uint8_t> data);
  // Where each complete record starts in data, in order.
  const std::vector<std::size_t>& starts() const { return starts_; }
  // The first implausible record (1-based; 0: none so far) and why.
  int refusedRecord() const { return refusedRecord_; }
  const std::string& refusedReason() const { return refusedReason_; }

 private:
  std::vector<std::size_t> starts_;
  int announced_;
  int count_ = 0;
  std::size_t next_ = 0;  // where the first incomplete record starts
  bool ended_ = false;
  int refusedRecord_ = 0;
  std::string refusedReason_;
};

// Finds the identification in the bytes arriving on one port while the receiver waits:
// noise before it is skipped, and the bytes after it (the start of the header) are kept.
class IdentificationScanner {
 public:
  // Adds bytes that arrived; true once an identification has been found.
  bool Feed(std::span<const std::uint8_t> bytes);
  bool found() const { return found_; }
  // The identification as received (six characters).
  std::string identification() const;
  // The bytes that followed the identification.
  const std::vector<std::uint8_t>& rest() const { return rest_; }

 private:
  std::vector<std::uint8_t> window_;
  std::vector<std::uint8_t> rest_;
  std::uint8_t id_[kIdentificationSize] = {};
  bool found_ = false;
};

// A whole transmission as one byte string (identification, header, records), decoded the
// way the receiver does once the line has fallen silent. The fuzz harness calls this.
struct DecodedStream {
  bool accepted = false;  // the identification was found
  int announced = 0;
  DecodedMembers decoded;
};
DecodedStream DecodeUploadStream(std::span<const std::uint8_t> bytes);

}  // namespace korvane
