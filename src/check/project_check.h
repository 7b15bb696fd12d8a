#pragma once
// The checks a reviewer makes before signing a report, run on the members about to be
// printed or reported: faults in the data (missing readings, dates, rule files), departures
// from the testing rules (areas, carbonation, age, batches) and what the numbers say about
// the concrete (out of range, below the design grade).

#include <functional>
#include <optional>
#include <vector>

#include "calc/calc_context.h"
#include "check/finding.h"
#include "records/dates.h"
#include "records/member_list.h"
#include "records/project_info.h"
#include "report/report_input.h"

namespace korvane {

// Limits of the national standard.
inline constexpr int kMinAgeDays = 14;          // the national curves hold from 14 days ...
inline constexpr int kMaxAgeDays = 1000;        // ... to 1000 days
inline constexpr int kAreasPerMember = 10;      // test areas of a member (5 for small members)
inline constexpr int kSmallMemberAreas = 5;
inline constexpr int kCarbonationPercent = 30;  // share of the areas with a carbonation depth
inline constexpr int kBatchMinimum = 10;        // least members of a batch sample

struct CheckRequest {
  const MemberList* members = nullptr;
  const ProjectInfo* project = nullptr;
  std::vector<int> chosen;          // member indexes, in list order
  std::optional<int> reportFormat;  // the project fields this format prints must be filled
  bool batch = false;               // the chosen members are evaluated as one batch
  CivilDate today;                  // a test date after it is an error
  // Rule files, the age-correction switch and the application folder (report templates);
  // without it neither rule files nor project fields are checked.
  const CalcContext* calc = nullptr;
  // The valid strength range of member i as its evaluation set it; the national 10.0-60.0
  // when not given.
  std::function<StrengthRange(int member)> range;
};

// Findings member by member in the order chosen, each member's in the order of the rules,
// then those of the project and the batch.
std::vector<Finding> CheckProject(const CheckRequest& request);

// Findings that ask the user before printing: errors and warnings.
int ProblemCount(const std::vector<Finding>& findings);
bool HasErrors(const std::vector<Finding>& findings);

}  // namespace korvane
