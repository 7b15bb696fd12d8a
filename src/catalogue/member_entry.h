#pragma once
// What the catalogue keeps of one evaluated member, and the verdict on its design grade as
// the views would give it.

#include <optional>
#include <string>

#include "calc/design_grade.h"  // the estimate as shown and the verdict on the grade
#include "records/member_record.h"

namespace korvane {

struct MemberEntry {
  int index = 0;  // from 0, the member's place in its file
  std::string name;  // UTF-8
  int kind = 0;
  int floor = 0;
  std::string grade;  // "C30" as stored (UTF-8)
  int standard = 0;
  std::optional<std::string> castDate;  // "YYYY-MM-DD"
  std::optional<std::string> testDate;
  int areaCount = 0;
  std::optional<double> meanStrength;  // none where the views show "--"
  std::optional<double> stdDev;
  double minStrength = 0;
  std::optional<double> estimated;     // none where the views show "---"
  std::optional<bool> meetsGrade;
};

// A record date as "YYYY-MM-DD", none when the text is not a date.
std::optional<std::string> IsoDate(std::string_view gbk);

MemberEntry DescribeMember(const MemberRecord& m, int index, double low, double high);

}  // namespace korvane
