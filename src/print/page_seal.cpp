/*
 * Places and draws the page's signed QR code. PageSealBox puts a square of sizeMm side in the
 * configured corner of the margin frame. DrawPageSeal signs the page's members, encodes the text
 * and fills that square with black runs, scaled to the code's modules plus a quiet zone.
 */
#include "print/page_seal.h"

#include "sign/qr_code.h"

namespace korvane {

SealBox PageSealBox(const PrintJob& job) {
  if (!job.signer.active()) return {};
  const double ppm = PxPerMm(job.device);
  const PageFrame frame = MarginFrame(job.config, job.device);
  SealBox box;
  box.side = static_cast<int>(job.signer.settings.sizeMm * ppm);
  const SealCorner corner = job.signer.settings.corner;
  const bool right = corner == SealCorner::BottomRight || corner == SealCorner::TopRight;
  const bool bottom = corner == SealCorner::BottomRight || corner == SealCorner::BottomLeft;
  box.x = right ? frame.right - box.side : frame.left;
  box.y = bottom ? frame.bottom - box.side : frame.top;
  return box;
}

bool DrawPageSeal(Canvas& canvas, const PrintJob& job, std::span<const MemberRecord* const> members) {
  if (members.empty() || !job.signer.active()) return true;
  auto text = job.signer.Sign(job.project, members);
  if (!text) return false;
  auto qr = EncodeQr(*text);
  if (!qr) return false;
  const SealBox box = PageSealBox(job);
  const int modules = qr->size + 8;  // a quiet zone of four modules on every side
  // A 25-module code in a 300-unit box spans 33 modules, so each module is about 9.09 units.
  const double unit = static_cast<double>(box.side) / modules;
  // Each module edge is rounded, not each width, so neighbouring runs and rows share exact
  // boundaries and rounding never accumulates.
  auto edge = [&](int module) { return static_cast<int>(module * unit + 0.5); };
  // One rectangle per run of dark modules in a row: fewer objects, no seams inside a run.
  for (int y = 0; y < qr->size; ++y) {
    int x = 0;
    while (x < qr->size) {
      if (!qr->Dark(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < qr->size && qr->Dark(end, y)) ++end;
      const int left = box.x + edge(x + 4), top = box.y + edge(y + 4);
      canvas.FillRect(left, top, box.x + edge(end + 4) - left, box.y + edge(y + 5) - top);
      x = end;
    }
  }
  return true;
}

}  // namespace korvane
