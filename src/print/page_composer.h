#pragma once
// The printed pages of a job: how many there are and what each one draws. Summary pages
// come first, then each member's pages (a member always starts on a new page); the
// customer layout prints only member pages. Pages are independent of each other, so any
// page may be drawn in any order and more than once.

#include <utility>
#include <vector>

#include "print/canvas.h"
#include "print/print_job.h"
#include "records/result.h"

namespace korvane {

class PageComposer {
 public:
  // Refuses a job whose configuration leaves no room for a row (row height 0, margins
  // larger than the page), with a message naming the setting to change.
  static Result<PageComposer> Create(PrintJob job);

  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Draws page `page` (1-based); a page outside the job draws nothing.
  void DrawPage(int page, Canvas& canvas) const;

  const PrintJob& job() const { return job_; }
  int rowsPerPage() const { return rowsPerPage_; }
  int firstSummaryRows() const { return firstSummaryRows_; }
  int summaryPageCount() const { return summaryPages_; }
  // Rows a printed member occupies (0 when none of its tables is printed).
  int MemberRowTotal(int member) const;
  // The members listed on summary page k (0-based): first index and count.
  std::pair<int, int> SummaryPageMembers(int k) const;

 private:
  struct PageRef {
    int member;      // index into job.members, or -1 for a summary page or the empty page
    int pageIndex;   // the member's own page index, or the summary page index
    int firstRow = 0;  // the member's rows on this page, 1-based, inclusive
    int lastRow = 0;
    // Slots above the rows of a continuation page that repeat the member's name and the
    // heading of the table the page continues (0 on a member's first page).
    int lead = 0;
  };
  explicit PageComposer(PrintJob job) : job_(std::move(job)) {}
  bool customer() const { return job_.config.printFormat == 1; }
  void DrawSummaryPage(int page, int summaryIndex, Canvas& canvas) const;
  void DrawMemberPage(int page, const PageRef& ref, Canvas& canvas) const;
  void DrawCustomerPage(int page, const PageRef& ref, Canvas& canvas) const;

  PrintJob job_;
  int rowsPerPage_ = 0;
  int firstSummaryRows_ = 0;
  int summaryPages_ = 0;
  int chartRows_ = 0;  // rows of each member's strength chart; 0 when it is not printed
  std::vector<PageRef> pages_;
};

}  // namespace korvane
