#include "print/page_context.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "print/print_texts.h"
#include "records/gbk_text.h"
#include "settings/signature_picture.h"

namespace korvane {
namespace {

struct Role {
  std::string_view label;
  std::string_view customerLabel;
  int staffSlot;
};
constexpr std::array<Role, 6> kRoles = {{{"检测人一:", "检测:", kTester1},
                                         {"检测人二:", "检测人二:", kTester2},
                                         {"计算人:", "计算人:", kCalculator},
                                         {"审核人:", "校核:", kReviewer},
                                         {"批准人:", "批准人:", kApprover},
                                         {"负责人:", "负责人:", kPersonInCharge}}};

std::string PageNumberText(int format, long long number, int total) {
  char buf[64];
  switch (format) {
    case 0: std::snprintf(buf, sizeof buf, ".%lld.", number); break;
    case 1: std::snprintf(buf, sizeof buf, "%lld", number); break;
    case 2: std::snprintf(buf, sizeof buf, "-%lld-", number); break;
    case 3: std::snprintf(buf, sizeof buf, "%lld/%d", number, total); break;
    case 4: std::snprintf(buf, sizeof buf, "第%lld页", number); break;
    case 5: std::snprintf(buf, sizeof buf, "第%lld页 共%d页", number, total); break;
    default: return {};
  }
  return buf;
}

}  // namespace

PageContext::PageContext(Canvas& c, const PrintJob& j)
    : canvas(c),
      job(j),
      config(j.config),
      pxPerMm(PxPerMm(j.device)),
      rowPx(j.config.rowHeight * PxPerMm(j.device)),
      frame(MarginFrame(j.config, j.device)),
      bodyFont(PrinterFont(j.config.bodyFont, j.device)),
      headerFooterFont(PrinterFont(j.config.headerFooterFont, j.device)),
      tableHeaderFont(PrinterFont(j.config.tableHeaderFont, j.device)),
      hb(-bodyFont.height),
      hf(-headerFooterFont.height),
      ht(-tableHeaderFont.height) {}

int PageContext::SlotTop(int slot) const {
  return frame.top + static_cast<int>(std::floor(slot * rowPx));
}

double PageContext::SlotMiddle(int slot) const { return frame.top + (slot + 1) * rowPx - rowPx / 2; }

int PageContext::RowTextY(int slot, int h) const {
  return static_cast<int>(SlotMiddle(slot) - h / 2.0);
}

void PageContext::Centered(int cx, int y, std::string_view text, int h) {
  if (text.empty()) return;
  canvas.Text(cx - static_cast<int>(GbkWidth(text)) * h / 4, y, text);
}

void PageContext::RightAligned(int r, int y, std::string_view text, int h) {
  if (text.empty()) return;
  canvas.Text(r - static_cast<int>(GbkWidth(text)) * h, y, text);
}

void PageContext::DrawPageFrame(int page, bool customerLabels) {
  canvas.SetFont(headerFooterFont);
  auto placeBand = [&](int position, int y, const std::string& text) {
    switch (position) {
      case 0: Centered(left() + W() / 2, y, text, hf); break;
      case 1: RightAligned(right(), y, text, hf); break;
      case 2: Text(left(), y, text); break;
      default: break;  // a position the list cannot hold prints nothing
    }
  };

  if (config.printHeader == 1) {
    frame.top = static_cast<int>(frame.top + config.headerHeight * pxPerMm);
    Line(left(), top() - 20, right(), top() - 20);
    std::string text = FieldUtf8(config.headerText);
    if (!text.empty()) placeBand(config.headerPosition, top() - (3 * hf) / 2 - 20, text);
  }
  if (config.printFooter == 1) {
    frame.bottom = static_cast<int>(frame.bottom - config.footerHeight * pxPerMm);
    Line(left(), bottom() + 20, right(), bottom() + 20);
    std::string text = FieldUtf8(config.footerText);
    if (!text.empty()) placeBand(config.footerPosition, bottom() + hf / 2 + 20, text);
  }

  // Signature line, on the footer text line whether or not the footer is printed.
  const int kind = config.signatureKind;
  const int textY = bottom() + hf / 2 + 20;
  if (kind <= 2) {
    for (int place = 0; place < 3; ++place) {
      if (config.signatureOn[place] != 1 || config.signatureRole[place] >= kRoles.size()) continue;
      const Role& role = kRoles[config.signatureRole[place]];
      std::string label(customerLabels ? role.customerLabel : role.label);
      std::string nameUtf8 = FieldUtf8(config.staffCopy[role.staffSlot]);
      if (kind != 2) {
        std::string text = kind == 1 ? label + nameUtf8 : label;
        if (place == 0) Text(left(), textY, text);
        if (place == 1) Centered(left() + W() / 2, textY, text, hf);
        if (place == 2) RightAligned(right(), textY, text, hf);
        continue;
      }
      const int len = static_cast<int>(GbkWidth(label));
      int labelX = 0, boxX = 0;
      if (place == 0) {
        labelX = left();
        boxX = left() + 4 * hf;
      } else if (place == 1) {
        boxX = left() + W() / 2 - len * hf / 4;
        labelX = boxX - 4 * hf;
      } else {
        labelX = right() - len * hf - 8 * hf;
        boxX = right() - (len + 4) * hf;
      }
      Text(labelX, textY, label);
      auto path = SignaturePicturePath(job.dataDir, nameUtf8);
      bool drawn = path && canvas.Picture(*path, boxX, bottom() - (3 * hf) / 2 + 20, 8 * hf, 3 * hf);
      // Without a readable picture the name stands in for it.
      if (!drawn && !nameUtf8.empty()) Text(boxX, textY, nameUtf8);
    }
  }

  if (config.printPageNumber == 1) {
    std::string text = PageNumberText(config.pageNumberFormat, static_cast<long long>(config.startPage) + page - 1,
                                      config.totalPages);
    // 20 units inside the printable area: a line that reached 20 units past its edge lost
    // the lower (upper) part of its digits on every printer.
    const int bottomY = job.device.heightPx - hf - 20;
    const int topY = 20;
    switch (text.empty() ? -1 : config.pageNumberPosition) {
      case 0: Centered(left() + W() / 2, bottomY, text, hf); break;
      case 1: RightAligned(right(), bottomY, text, hf); break;
      case 2: Text(left(), bottomY, text); break;
      case 3: Centered(left() + W() / 2, topY, text, hf); break;
      case 4: RightAligned(right(), topY, text, hf); break;
      case 5: Text(left(), topY, text); break;
      default: break;
    }
  }
}

}  // namespace korvane
