#pragma once
// What a report format reads: the document's members and project, the ticks of the member
// list, the evaluation settings, and where progress goes.

#include <functional>
#include <string>
#include <span>
#include <string_view>
#include <vector>

#include "records/dates.h"
#include "records/member_list.h"
#include "records/project_info.h"
#include "records/result.h"

namespace korvane {

struct StrengthRange {
  double low = 10.0;
  double high = 60.0;
};

// The error of a report stopped through ReportProgress::cancelled; the command recognises it
// and shows it as a status line instead of a message box.
inline constexpr std::string_view kReportCancelledMessage = "报告已取消。";
inline Error ReportCancelled() { return Error{std::string(kReportCancelledMessage)}; }

struct ReportProgress {
  // Status-line texts ("\r\n=>正在生成报告：共%d个构件，" …).
  std::function<void(std::string_view)> status;
  // Asked between members; true stops the report without writing a file.
  std::function<bool()> cancelled;
  // Fraction of the members written, 0..1, for a progress bar.
  std::function<void(double)> fraction;
};

struct ReportInput {
  const MemberList* members = nullptr;
  const ProjectInfo* project = nullptr;
  std::vector<char> ticked;    // one per member, in list order
  int currentMember = 0;
  int basisIndex = 0;          // evaluation basis of the settings
  int confidenceIndex = 0;     // the batch interval's confidence and quantile of the settings
  int quantileIndex = 0;
  const StaffNames* staff = nullptr;  // the project's people (signature lines); none: blanks
  int commonAreaCount = 0;     // set by the checks of formats 6 and 7
  CivilDate today;
  // The conversion range of a member's standard (the range loading its rules sets).
  std::function<StrengthRange(const MemberRecord&)> range;
  ReportProgress progress;

  int CheckedCount() const;
  // The ticked members, or the current one when none is ticked, in list order.
  std::vector<int> Reported() const;
  // Ticked members only.
  std::vector<int> Ticked() const;
  // checkedCount, or 1 when nothing is ticked.
  int ProgressCount() const;
  const MemberRecord& Member(int i) const { return members->ElementAt(i); }
  StrengthRange RangeOf(const MemberRecord& m) const { return range ? range(m) : StrengthRange{}; }
  void Status(std::string_view text) const {
    if (progress.status) progress.status(text);
  }
  bool Cancelled() const { return progress.cancelled && progress.cancelled(); }
  void Fraction(double f) const {
    if (progress.fraction) progress.fraction(f);
  }
};

}  // namespace korvane

namespace korvane {
// Today's date on the local clock (the building summaries print it).
CivilDate TodayLocal();
}  // namespace korvane
