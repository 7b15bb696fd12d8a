#pragma once
// The building summaries: ticked members sorted by kind (columns, beams, walls), design grade
// and floor; strength ranges and grades per floor span; one table per kind with the grade
// cells of a group merged; each grade group evaluated as one batch.

#include <string>
#include <vector>

#include "records/result.h"
#include "report/fill_data.h"
#include "report/report_input.h"

namespace korvane {

struct FloorGroup {
  int member = 0;
  std::string floorText;
  std::string location;
  std::string castDate;  // GBK, as stored
  float carbonation = 0;
  float estimated = 0;
  StrengthRange range;   // of the member's standard
  std::string percent;   // estimate ÷ grade in whole percent, as the member list rounds it
  int grade = 0;
  int floor = 0;
};

// Kind lists in the order columns (Z), beams (L), walls (Q).
struct KindLists {
  std::vector<FloorGroup> kinds[3];
};

// withBuildingNumbers: names follow "a#bFcd" (building, floor, kind, axis); otherwise the
// first letter is the kind and the floor comes from the record.
KindLists CollectFloorGroups(const ReportInput& in, bool withBuildingNumbers);

Result<FillData> BuildBuildingSummary(const ReportInput& in, bool withBuildingNumbers);

}  // namespace korvane
