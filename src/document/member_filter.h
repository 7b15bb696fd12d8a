#pragma once
// What the filter line above the member list matches: words separated by spaces, every word
// must match the member. A word matches when the name, the kind (梁, 柱 …), the design grade
// or the strength shown contains it, or it names the floor ("3层", "F3", "楼层3"). A word
// that starts with <, >, <= or >= followed by a number compares the estimated strength.

#include <string>
#include <string_view>
#include <vector>

#include "records/member_record.h"

namespace korvane {

class MemberFilter {
 public:
  explicit MemberFilter(std::string_view text);  // UTF-8
  bool empty() const { return words_.empty(); }
  bool Matches(const MemberRecord& m) const;

 private:
  struct Word {
    std::string text;  // lower case where ASCII
    int compare = 0;   // 0: text; 1 >, 2 >=, -1 <, -2 <=
    double value = 0;
    int floor = -1000;  // a floor word's number
  };
  std::vector<Word> words_;
};

// The range the member list shows strengths against ("<10.0", ">60.0").
inline constexpr double kListRangeLow = 10.0;
inline constexpr double kListRangeHigh = 60.0;

// 符合 when the estimated strength as the list shows it reaches the design grade, 不符合 when
// it falls short (an estimate shown "<10.0" included), "---" where MeetsDesignGrade gives no
// verdict: no grade number in C15 … C80, no strength to show, or an estimate shown ">60.0" for
// a grade above C60.
std::string DesignVerdictText(const MemberRecord& m);

}  // namespace korvane
