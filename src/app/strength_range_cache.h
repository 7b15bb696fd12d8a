#pragma once
// The strength range of each member's rules, loaded once for each standard, pumped flag and
// tested surface: a check or report of thousands of members reads each rule file once.

#include <map>
#include <tuple>

#include "calc/calc_context.h"
#include "records/member_record.h"
#include "report/report_input.h"
#include "ui/common/member_rules_info.h"

namespace korvane {

class StrengthRangeCache {
 public:
  explicit StrengthRangeCache(CalcContext& calc) : calc_(calc) {}

  StrengthRange operator()(const MemberRecord& m) {
    auto key = std::make_tuple(static_cast<int>(m.standard), static_cast<int>(m.pumped), static_cast<int>(m.surface));
    auto it = ranges_.find(key);
    if (it == ranges_.end()) {
      MemberRulesInfo info = LoadMemberRulesInfo(m, calc_);
      it = ranges_.emplace(key, StrengthRange{info.strengthLow, info.strengthHigh}).first;
    }
    return it->second;
  }

 private:
  CalcContext& calc_;
  std::map<std::tuple<int, int, int>, StrengthRange> ranges_;
};

}  // namespace korvane
