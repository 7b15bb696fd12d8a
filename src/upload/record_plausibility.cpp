/*
 * Checks a received upload record, which may be partial, for bytes a hammer could not have sent.
 * The checks run in order: name letters, then the date, then each area's sixteen readings. The
 * first failure is returned as a user-facing reason. ImplausibleRecordText wraps that reason into
 * the full message for a numbered member.
 */
#include "upload/record_plausibility.h"

#include <cstdio>

#include "upload/upload_protocol.h"

namespace korvane {
namespace {

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t i) {
  // Bytes beyond what has arrived read as 0, which passes every reading check.
  return i < bytes.size() ? bytes[i] : 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Month must already be 1 to 12; IsInstrumentDate checks it before calling, by short-circuit
  // order.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string Hex(std::uint8_t c) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", c);
  return text;
}

}  // namespace

bool IsInstrumentNameLetter(std::uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsInstrumentDate(std::span<const std::uint8_t, 6> d) {
  // All zeros is accepted: an instrument without a clock sends this.
  if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0 && d[4] == 0 && d[5] == 0) return true;
  const int month = d[1];
  return d[0] <= 99 && month >= 1 && month <= 12 && d[2] >= 1 && d[2] <= DaysInMonth(2000 + d[0], month) &&
         d[3] <= 23 && d[4] <= 59 && d[5] <= 59;
}

std::string ImplausibleRecordReason(std::span<const std::uint8_t> r) {
  // Only the bytes that have arrived are judged: a record still coming in is no fault.
  for (std::size_t i = 0; i < 2 && i < r.size(); ++i) {
    if (!IsInstrumentNameLetter(r[i])) {
      return "构件名称的第" + std::to_string(i + 1) + "个字母是字节 " + Hex(ByteAt(r, i)) +
             "，不是字母或数字";
    }
  }
  // The date occupies bytes 5 to 10: year in the century, month, day, hour, minute, second.
  const std::uint8_t date[6] = {ByteAt(r, 5), ByteAt(r, 6), ByteAt(r, 7),
                                ByteAt(r, 8), ByteAt(r, 9), ByteAt(r, 10)};
  // The date is judged only once all six bytes have arrived.
  if (r.size() >= 11 && !IsInstrumentDate(date)) {
    char text[96];
    std::snprintf(text, sizeof text, "检测时间 %04d-%02d-%02d %02d:%02d:%02d 不是有效的日期和时间", 2000 + date[0],
                  date[1], date[2], date[3], date[4], date[5]);
    return text;
  }
  const int areas = ByteAt(r, 4);
  // Readings follow the fixed part and one byte per area, sixteen a area.
  const std::size_t readingsAt = kRecordFixedSize + static_cast<std::size_t>(areas);
  for (int a = 0; a < areas; ++a) {
    for (int k = 0; k < 16; ++k) {
      const int value = ByteAt(r, readingsAt + static_cast<std::size_t>(a * 16 + k));
      if (value > kMaxInstrumentReading) {
        return "测区" + std::to_string(a + 1) + "的第" + std::to_string(k + 1) + "个回弹值为" +
               std::to_string(value) + "，超出回弹仪的读数范围（0～" +
               std::to_string(kMaxInstrumentReading) + "）";
      }
    }
  }
  return {};
}

// number is the member's position counting from 1.
std::string ImplausibleRecordText(int number, const std::string& reason) {
  return "第" + std::to_string(number) + "个构件的数据不合理：" + reason +
         "。这不是回弹仪发送的数据（传输受到干扰或连接了其他设备），该构件及之后的数据没有保留，"
         "请检查数据线后在仪器上重新发送。";
}

}  // namespace korvane
