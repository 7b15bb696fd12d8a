// The member's carbonation depth the standard's way, through the edit path a user takes: a
// new project's first member, areas added to it, depths typed and cleared. The depth is the
// mean of the measured areas only (put on the 0.5 mm grid), every area converts with it, and
// the check warns when fewer than 30 % of the areas are measured.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calc/carbonation.h"
#include "calc/national_table.h"
#include "calc/rebound.h"
#include "check/project_check.h"
#include "document/app_state.h"
#include "document/area_completion.h"
#include "document/member_edit.h"
#include "document/typed_entry.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"

namespace korvane {
namespace {

struct Case {
  const char* what;
  int areas;                       // areas the member has when the depths are typed
  std::vector<std::string> typed;  // 碳化计算 typed into areas 1, 2, … in turn
  int addedAfter = 0;              // areas added once the depths are typed
  int clearedArea = -1;            // area whose depth is then emptied
  double depth;                    // the member's depth by the standard's rule, -1: none
  bool coverageWarning;            // fewer than 30 % of the areas measured
};

// Typed as the grid hands a 碳化计算 cell over.
void TypeDepth(AppState& state, int area, const std::string& text) {
  EditMember(state, 0, [&](MemberRecord& m) {
    ApplyTypedEntry(m, TypedEntry{area, EntryField::CalcCarbonation, 0, text}, state.random);
  });
}

bool HasCoverageWarning(const AppState& state) {
  CheckRequest request;
  request.members = &state.document.members();
  request.chosen = {0};
  request.today = {2030, 1, 1};
  const auto findings = CheckProject(request);
  return std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
    return f.rule == rule::kCarbonationCoverage;
  });
}

TEST(CarbonationCoverage, MemberDepthIsTheMeanOfTheMeasuredAreasOnly) {
  const Case cases[] = {
      {"nothing measured", 10, {}, 0, -1, -1.0, true},
      {"one area of ten", 10, {"2.0"}, 0, -1, 2.0, true},
      {"two areas of ten", 10, {"1.5", "2.0"}, 0, -1, 2.0, true},  // 1.75 -> 2.0
      {"three areas of ten", 10, {"1.5", "2.0", "2.0"}, 0, -1, 2.0, false},  // 1.83 -> 2.0
      {"every area", 10, {"1.0", "1.0", "1.5", "1.0", "1.0", "1.0", "1.5", "1.0", "1.0", "1.0"}, 0, -1, 1.0, false},
      {"one area of one", 1, {"3.0"}, 0, -1, 3.0, false},
      {"areas added to a measured member", 10, {"2.0", "2.0", "2.0", "2.0"}, 5, -1, 2.0, true},  // 4 of 15
      {"areas added, still 30 %", 10, {"2.0", "2.0", "2.0", "1.5", "2.0"}, 5, -1, 2.0, false},  // 5 of 15
      {"a depth cleared, three left", 10, {"1.0", "1.5", "2.0", "3.0"}, 0, 3, 1.5, false},
      {"a depth cleared, two left", 10, {"2.0", "2.0", "2.0"}, 0, 0, 2.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState state;
    state.calc.appDir = std::string(KORVANE_BIN_DIR) + "/";  // the national rule files
    // The first member of a new project, brought to its areas as 增加N个测区 does.
    ResetToStartMember(state);
    EditMember(state, 0, [&](MemberRecord& m) {
      m.tableLookup = 1;  // the national table
      m.angle = kHorizontalAngle;
      AppendEmptyAreas(m, c.areas - 1);
      for (int a = 0; a < kMaxAreas; ++a) {
        for (int r = 0; r < kReadingsPerArea; ++r) m.readings[a][r] = static_cast<uint8_t>(34 + r % 5);
      }
    });
    for (std::size_t k = 0; k < c.typed.size(); ++k) TypeDepth(state, static_cast<int>(k), c.typed[k]);
    if (c.addedAfter > 0) {
      EditMember(state, 0, [&](MemberRecord& m) { AppendEmptyAreas(m, c.addedAfter); });
    }
    if (c.clearedArea >= 0) TypeDepth(state, c.clearedArea, "");

    const MemberRecord& m = state.document.members().ElementAt(0);
    const int n = c.areas + c.addedAfter;
    ASSERT_EQ(m.areaCount, n);
    int measured = 0;
    for (int a = 0; a < n; ++a) measured += m.areaCarbonation[a] >= 0 ? 1 : 0;
    const int expectedMeasured =
        static_cast<int>(c.typed.size()) - (c.clearedArea >= 0 ? 1 : 0);
    EXPECT_EQ(measured, expectedMeasured) << "areas nobody typed a depth into count as measured";
    EXPECT_DOUBLE_EQ(m.meanCarbonation, c.depth);
    EXPECT_EQ(HasCoverageWarning(state), c.coverageWarning);
    // Below 30 % the strengths are not reported; otherwise every area converts with the
    // member's depth (the range stays within 2.0 mm in every case).
    EXPECT_EQ(StrengthsReportable(m), !c.coverageWarning);
    if (StrengthsReportable(m)) {
      for (int a = 0; a < n; ++a) {
        const double rm = MeanRebound(std::span<const uint8_t, kReadingsPerArea>(m.readings[a]));
        EXPECT_FLOAT_EQ(m.convertedStrength[a],
                        static_cast<float>(LookupNationalTable(false, rm, c.depth, 60.0)))
            << "area " << a + 1;
      }
    }
  }
}

}  // namespace
}  // namespace korvane
