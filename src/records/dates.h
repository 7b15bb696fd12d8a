#pragma once
// Dates as the records store them: "%Y年%m月%d日" (GBK) or the instrument form
// "20yy-mm-dd hh:mm:ss".

#include <optional>
#include <string>
#include <string_view>

namespace korvane {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

bool IsValidDate(const CivilDate& d);
// Days since 1970-01-01 (proleptic Gregorian).
long DaysFromCivil(const CivilDate& d);

// "2021年03月04日" in UTF-8 and in GBK.
std::string FormatDateUtf8(const CivilDate& d);
std::string FormatDateGbk(const CivilDate& d);
// The instrument's form: "20%02d-%02d-%02d %02d:%02d:%02d" from two-digit year fields.
std::string FormatInstrumentDateTime(int yy, int month, int day, int hour, int minute, int second);

// Parses "YYYY年M月D日" (month and day with one or two digits) optionally followed by a time
// of day ("h:mm" or "h:mm:ss", blanks before it allowed), or "YYYY-MM-DD" optionally followed
// by a blank and a time, from GBK bytes. Only valid calendar dates parse. This is the one rule
// for dates: the member panel, the checks, the age in the reports and the catalogue all read
// record dates through it.
std::optional<CivilDate> ParseRecordDate(std::string_view gbk);

// Test date minus casting date in whole days; nothing when either does not parse.
std::optional<long> AgeInDays(std::string_view castDateGbk, std::string_view testDateGbk);

}  // namespace korvane
