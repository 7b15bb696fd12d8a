/*
 * Reads, checks, prints and subtracts the calendar dates that records carry. ParseRecordDate reads
 * either the 年月日 form or the dashed form through ReadNumber and Expect, then lets IsValidDate
 * judge the calendar. AgeInDays parses two such dates and subtracts their DaysFromCivil counts.
 * The formatters only print the fields they are given and check nothing.
 */
#include "records/dates.h"

#include <cstdio>

#include "records/gbk_text.h"

namespace korvane {
namespace {

// GBK bytes of 年, 月, 日.
constexpr std::string_view kYearGbk = "\xC4\xEA";
constexpr std::string_view kMonthGbk = "\xD4\xC2";
constexpr std::string_view kDayGbk = "\xC8\xD5";

// Gregorian rule: 2000 and 2024 are leap years, 1900 and 2100 are not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads 1..maxDigits decimal digits at pos.
std::optional<int> ReadNumber(std::string_view s, std::size_t& pos, int minDigits, int maxDigits) {
  int value = 0;
  int digits = 0;
  while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
    value = value * 10 + (s[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits < minDigits) return std::nullopt;
  return value;
}

// Moves pos only on an exact match at pos, so a failed Expect lets the caller try another token.
bool Expect(std::string_view s, std::size_t& pos, std::string_view token) {
  if (s.substr(pos, token.size()) != token) return false;
  pos += token.size();
  return true;
}

// A time of day after a date in the 年月日 form, as a record may carry it: optional blanks,
// then "h:mm" or "h:mm:ss" with hours below 24 and minutes and seconds below 60, and nothing
// after it.
bool IsTimeOfDay(std::string_view s, std::size_t pos) {
  while (pos < s.size() && s[pos] == ' ') ++pos;
  auto hour = ReadNumber(s, pos, 1, 2);
  if (!hour || *hour > 23 || !Expect(s, pos, ":")) return false;
  auto minute = ReadNumber(s, pos, 2, 2);
  if (!minute || *minute > 59) return false;
  if (Expect(s, pos, ":")) {
    auto second = ReadNumber(s, pos, 2, 2);
    if (!second || *second > 59) return false;
  }
  return pos == s.size();
}

}  // namespace

bool IsValidDate(const CivilDate& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  // February of a leap year allows 29 days: 2024-02-29 passes, while 2023-02-29 and 2100-02-29
  // fail.
  int limit = kDays[d.month - 1] + (d.month == 2 && IsLeap(d.year) ? 1 : 0);
  return d.day <= limit;
}

long DaysFromCivil(const CivilDate& date) {
  // Howard Hinnant's days_from_civil.
  long y = date.year - (date.month <= 2 ? 1 : 0);
  long era = (y >= 0 ? y : y - 399) / 400;
  long yoe = y - era * 400;
  // Months are counted from March (March 0, February 11), so the leap day ends the shifted year
  // and January and February belong to the year before. For 1970-01-01: y 1969, era 4, yoe 369,
  // doy 306, doe 135080, and 4·146097 + 135080 − 719468 = 0.
  long mp = (date.month + 9) % 12;
  long doy = (153 * mp + 2) / 5 + date.day - 1;
  long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::string FormatDateUtf8(const CivilDate& d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d年%02d月%02d日", d.year, d.month, d.day);
  return buf;
}

std::string FormatDateGbk(const CivilDate& d) {
  char buf[32];
  // The GBK markers go in through %s, which works because each view wraps a NUL-terminated
  // literal.
  std::snprintf(buf, sizeof buf, "%04d%s%02d%s%02d%s", d.year, kYearGbk.data(), d.month,
                kMonthGbk.data(), d.day, kDayGbk.data());
  return buf;
}

std::string FormatInstrumentDateTime(int yy, int month, int day, int hour, int minute, int second) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "20%02d-%02d-%02d %02d:%02d:%02d", yy, month, day, hour, minute,
                second);
  return buf;
}

std::optional<CivilDate> ParseRecordDate(std::string_view s) {
  std::size_t pos = 0;
  auto year = ReadNumber(s, pos, 4, 4);
  if (!year) return std::nullopt;
  CivilDate d;
  d.year = *year;
  if (Expect(s, pos, kYearGbk)) {
    auto month = ReadNumber(s, pos, 1, 2);
    if (!month || !Expect(s, pos, kMonthGbk)) return std::nullopt;
    auto day = ReadNumber(s, pos, 1, 2);
    if (!day || !Expect(s, pos, kDayGbk)) return std::nullopt;
    d.month = *month;
    d.day = *day;
    // "2022年05月10日10:20:30" is the 10th of May with a time of day.
    if (pos != s.size() && !IsTimeOfDay(s, pos)) return std::nullopt;
  } else if (Expect(s, pos, "-")) {
    // The dashed form needs exactly two digits for the month and the day, while the 年月日 form also
    // takes one.
    auto month = ReadNumber(s, pos, 2, 2);
    if (!month || !Expect(s, pos, "-")) return std::nullopt;
    auto day = ReadNumber(s, pos, 2, 2);
    if (!day) return std::nullopt;
    d.month = *month;
    d.day = *day;
    // Anything after the date must be a time separated by a blank.
    if (pos != s.size() && s[pos] != ' ') return std::nullopt;
  } else {
    return std::nullopt;
  }
  // The calendar is checked only here, so "2021-02-30" has the right form but is refused.
  if (!IsValidDate(d)) return std::nullopt;
  return d;
}

std::optional<long> AgeInDays(std::string_view castDateGbk, std::string_view testDateGbk) {
  auto cast = ParseRecordDate(castDateGbk);
  auto test = ParseRecordDate(testDateGbk);
  if (!cast || !test) return std::nullopt;
  // Negative when testing precedes casting. A cast on 2021-12-31 and a test on 2022-01-01 give 1.
  return DaysFromCivil(*test) - DaysFromCivil(*cast);
}

}  // namespace korvane
