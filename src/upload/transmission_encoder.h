#pragma once
// The instrument's side of the upload: member records turned into the bytes a hammer sends.
// The simulator sends these, and tests build their transmissions with it.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "records/member_record.h"

namespace korvane {

// Identification and header announcing count members.
std::vector<std::uint8_t> EncodeTransmissionStart(int count, std::string_view identification = "V1.000");

// One record of 16 + 17*N bytes. A name of two visible ASCII characters and a number
// ("KL007") is sent as such; any other name is sent as "GJ" and fallbackNumber. The test
// date is sent from "20YY-MM-DD hh:mm:ss" or "YYYY年MM月DD日" (zeros otherwise). Standards
// without an instrument code go as code 0; carbonation is sent in tenths of a millimetre
// (at most 8.0 mm, 81 when not measured).
std::vector<std::uint8_t> EncodeMemberRecord(const MemberRecord& m, int fallbackNumber);

// Identification, header and every record; with endMark, 0xFE after the last record.
std::vector<std::uint8_t> EncodeTransmission(std::span<const MemberRecord> members,
                                             bool endMark = false);

}  // namespace korvane
