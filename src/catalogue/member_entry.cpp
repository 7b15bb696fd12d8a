/*
 * Turns an evaluated member record into its catalogue entry: text converted to UTF-8, record dates
 * rewritten as ISO dates, negative strengths left empty.
 */
#include "catalogue/member_entry.h"

#include <cstdio>

#include "calc/carbonation.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {

std::optional<std::string> IsoDate(std::string_view gbk) {
  auto date = ParseRecordDate(gbk);
  if (!date) return std::nullopt;
  char buf[16];
  // Zero-padded to four, two and two digits, ten characters in all.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date->year, date->month, date->day);
  return std::string(buf);
}

MemberEntry DescribeMember(const MemberRecord& m, int index, double low, double high) {
  MemberEntry e;
  e.index = index;
  e.name = FieldUtf8(m.name);
  e.kind = m.kind;
  e.floor = m.floor;
  e.grade = FieldUtf8(m.designGrade);
  e.standard = m.standard;
  e.castDate = IsoDate(FieldText(m.castDate));
  e.testDate = IsoDate(FieldText(m.testDate));
  e.areaCount = m.areaCount;
  // A negative mean or deviation means no value, so the optional stays empty.
  if (m.meanStrength >= 0) e.meanStrength = m.meanStrength;
  if (m.stdDev >= 0) e.stdDev = m.stdDev;
  e.minStrength = m.minStrength;
  e.estimated = ShownEstimate(m);
  e.meetsGrade = MeetsDesignGrade(m, low, high);
  return e;
}

}  // namespace korvane
