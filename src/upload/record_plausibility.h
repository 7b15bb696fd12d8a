#pragma once
// The upload has no checksum, so a record is checked for what a hammer can have sent: noise
// on the line (a loose cable, another device on the port) otherwise decodes into members.

#include <cstdint>
#include <span>
#include <string>

namespace korvane {

// The largest rebound reading a record may hold: what typing a reading accepts.
inline constexpr int kMaxInstrumentReading = 99;

// An instrument's name letter: an ASCII letter or digit.
bool IsInstrumentNameLetter(std::uint8_t c);
// The six date bytes (year in the century, month, day, hour, minute, second) as a hammer
// sends them: a date and time, or all 0 from an instrument without a clock.
bool IsInstrumentDate(std::span<const std::uint8_t, 6> date);

// Why the record starting at record[0] cannot be what a hammer sent, in the words the user
// reads (UTF-8); empty when it can. record may be the part of it that has arrived so far:
// only bytes present are judged. Checked: the two name letters are ASCII letters or
// digits, the test date is a date and time (all six bytes 0: an instrument without a clock),
// every reading is 0 (not read) to kMaxInstrumentReading. Surface, angle, standard and
// carbonation bytes of any value have a documented meaning and are not refused.
std::string ImplausibleRecordReason(std::span<const std::uint8_t> record);

// "第N个构件的数据不合理：reason。…": told once, when the first such record arrives.
std::string ImplausibleRecordText(int number, const std::string& reason);

}  // namespace korvane
