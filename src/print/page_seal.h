#pragma once
// The signed QR code of a printed page: drawn as filled squares in a corner of the page's
// margin frame (inside the footer or header band), its statement covering the page's members.
#include <span>

#include "print/canvas.h"
#include "print/page_geometry.h"
#include "print/print_job.h"

namespace korvane {

// The square of the code on the page, in device units (zero size when the job signs nothing).
struct SealBox {
  int x = 0, y = 0, side = 0;
};
SealBox PageSealBox(const PrintJob& job);

// Draws the code of the members (nothing for none, or when the job has no key); false when
// the statement could not be made.
bool DrawPageSeal(Canvas& canvas, const PrintJob& job, std::span<const MemberRecord* const> members);

}  // namespace korvane
