#pragma once
// The member and test-area values the regional and customer formats print, by field name, each
// in the text its format uses ("%.1f", "<10.0", "---", "--", "向上90°", "☑侧面 □表面 □底面" …).

#include <string>
#include <string_view>
#include <vector>

#include "records/member_record.h"
#include "report/report_input.h"

namespace korvane {

struct FieldContext {
  const ReportInput* in = nullptr;
  StrengthRange range;
  int running = 0;  // 1-based number of the member among the reported ones
  int page = 0;     // 1-based page of the member's first record page
};

// The text of a member field; false when the name is unknown.
bool MemberFieldText(std::string_view name, const MemberRecord& m, const FieldContext& ctx, std::string& out);
// The text of a test-area field of area a (0-based).
bool AreaFieldText(std::string_view name, const MemberRecord& m, int a, const FieldContext& ctx, std::string& out);

}  // namespace korvane
