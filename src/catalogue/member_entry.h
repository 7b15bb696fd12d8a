#pragma once
// What the catalogue keeps of one evaluated member, and the verdict on its design grade as
// the views would give it.

#include <optional>
#include <string>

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

// The estimated strength as shown: none when the carbonation data do not meet the rules.
std::optional<double> ShownEstimate(const MemberRecord& m);

// Whether the member reaches its design grade: an estimate below the valid range [low, high]
// does not; one above it does when the range's top reaches the grade. No verdict for a
// member without a grade of C15 … C80 or without a shown estimate.
std::optional<bool> MeetsDesignGrade(const MemberRecord& m, double low, double high);

// A record date as "YYYY-MM-DD", none when the text is not a date.
std::optional<std::string> IsoDate(std::string_view gbk);

MemberEntry DescribeMember(const MemberRecord& m, int index, double low, double high);

}  // namespace korvane
