/*
 * Derives from the ticks the member lists a report uses, and reads today's local date.
 */
#include "report/report_input.h"

#include "report/report_checks.h"

namespace korvane {

int ReportInput::CheckedCount() const {
  int n = 0;
  for (char t : ticked) n += t ? 1 : 0;
  return n;
}

std::vector<int> ReportInput::Reported() const {
  std::vector<char> t(ticked);
  // Padding with 0 or cutting to the member count gives ReportMembers one flag per member.
  t.resize(static_cast<std::size_t>(members->GetSize()), 0);
  return ReportMembers(t, currentMember);
}

std::vector<int> ReportInput::Ticked() const {
  std::vector<int> out;
  for (int i = 0; i < members->GetSize() && i < static_cast<int>(ticked.size()); ++i) {
    if (ticked[i]) out.push_back(i);
  }
  return out;
}

int ReportInput::ProgressCount() const {
  int n = CheckedCount();
  // With nothing ticked, the current member is still reported, so progress counts one.
  return n == 0 ? 1 : n;
}

}  // namespace korvane

#include <ctime>

namespace korvane {
CivilDate TodayLocal() {
  std::time_t now = std::time(nullptr);
  std::tm tm {};
  localtime_r(&now, &tm);
  return CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}
}  // namespace korvane
