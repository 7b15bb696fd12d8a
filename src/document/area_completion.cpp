#include "document/area_completion.h"

#include <cstring>

#include "document/member_edit.h"

namespace korvane {

void AppendEmptyAreas(MemberRecord& m, int n, bool measurementsShown) {
  int count = m.areaCount < 1 ? 1 : m.areaCount;
  if (count > kMaxAreas) count = kMaxAreas;
  for (int k = 0; k < n && count < kMaxAreas; ++k, ++count) {
    std::memset(m.readings[count], 0, sizeof m.readings[count]);
    m.coreStrength[count] = -1.0f;
    m.areaCarbonation[count] = -1;
    if (measurementsShown) {
      for (int j = 0; j < 3; ++j) m.carbonationReadings[count][j] = -1;
    }
  }
  m.areaCount = static_cast<uint8_t>(count);
}

int CompleteAreas(AppState& state, int target) {
  Document& doc = state.document;
  bool shown = state.settings.showCarbonation != 0;
  int completed = 0;
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    int missing = target - doc.members().ElementAt(i).areaCount;
    if (missing <= 0) continue;
    doc.SetCurrent(i, 0);
    EditMember(state, i, [&](MemberRecord& m) { AppendEmptyAreas(m, missing, shown); });
    ++completed;
  }
  return completed;
}

}  // namespace korvane
