/*
 * Turns the job's millimetre settings into device pixels and draws text into a grid of equal row
 * slots below the page frame. DrawPageFrame must run first. It moves frame.top and frame.bottom
 * inside the header and footer bands, so later SlotTop calls start below the header. Text width is
 * reckoned from GBK byte counts, each byte half a font height wide. The cell helpers shrink text,
 * or split it over two lines, until it fits the cell.
 */
#include "print/page_context.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "print/band_text.h"
#include "print/page_seal.h"
#include "print/print_texts.h"
#include "records/gbk_text.h"
#include "settings/signature_picture.h"

namespace korvane {
namespace {

// customerLabel replaces label on customer pages. staffSlot indexes config.staffCopy for the
// printed name.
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

// For example, format 5 with number 3 and total 12 gives "第3页 共12页". An unknown format gives an
// empty text, and nothing is printed.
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

// Font heights are stored as negative character heights, so hb, hf and ht are positive pixel
// heights. They read the fonts initialised before them, which follows the member declaration
// order.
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

// Flooring keeps slot edges on whole pixels, so rules drawn at SlotTop line up with the cell text.
int PageContext::SlotTop(int slot) const {
  return frame.top + static_cast<int>(std::floor(slot * rowPx));
}

// This is frame.top plus (slot + 0.5) rows, the slot's vertical centre.
double PageContext::SlotMiddle(int slot) const { return frame.top + (slot + 1) * rowPx - rowPx / 2; }

// Returns the top y that centres a line of height h in the slot.
int PageContext::RowTextY(int slot, int h) const {
  return static_cast<int>(SlotMiddle(slot) - h / 2.0);
}

// Half the text width is bytes*h/4, since each byte is h/2 wide.
void PageContext::Centered(int cx, int y, std::string_view text, int h) {
  if (text.empty()) return;
  canvas.Text(cx - static_cast<int>(GbkWidth(text)) * h / 4, y, text);
}

void PageContext::RightAligned(int r, int y, std::string_view text, int h) {
  if (text.empty()) return;
  canvas.Text(r - static_cast<int>(GbkWidth(text)) * h, y, text);
}

namespace {

// Room kept free at each side of a cell.
int CellPadding(int h) { return std::max(2, h / 6); }

// Splits a UTF-8 text into two lines of nearly equal width, between characters.
std::pair<std::string_view, std::string_view> SplitInTwo(std::string_view text) {
  // The walk counts 1 per ASCII byte and 2 per other character. It stops after the character that
  // reaches half the width. For example, "构件名称" (8 bytes, half 4) splits into "构件" and "名称".
  const std::size_t half = GbkWidth(text) / 2;
  std::size_t width = 0;
  std::size_t i = 0;
  while (i < text.size() && width < half) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    width += c < 0x80 ? 1 : 2;
    i += len;
  }
  // Clamped so a cut-off multibyte sequence at the end cannot step past the text.
  i = std::min(i, text.size());
  return {text.substr(0, i), text.substr(i)};
}

// The largest height up to h at which text is at most width wide (GBK bytes half a height).
int FittingHeight(std::string_view text, int h, int width) {
  const int bytes = static_cast<int>(GbkWidth(text));
  // For example, 10 bytes at h=40 into 150 px: 10*40/2 = 200 > 150, so the height becomes 2*150/10
  // = 30.
  if (bytes == 0 || bytes * h / 2 <= width) return h;
  return std::max(1, 2 * width / bytes);
}

}  // namespace

// Restores `font` afterwards, so callers pass the font that was selected before.
void PageContext::TextInSize(int x, int y, std::string_view text, const FontSpec& font, int h) {
  FontSpec smaller = font;
  smaller.height = -h;
  canvas.SetFont(smaller);
  canvas.Text(x, y, text);
  canvas.SetFont(font);
}

// A non-positive height cannot be scaled, so the text is drawn as it is.
void PageContext::CenteredIn(int cx, int y, std::string_view text, const FontSpec& font, int cellWidth) {
  const int h = -font.height;
  if (text.empty()) return;
  if (h <= 0) {
    canvas.Text(cx, y, text);
    return;
  }
  const int fit = FittingHeight(text, h, cellWidth - 2 * CellPadding(h));
  if (fit == h) {
    Centered(cx, y, text, h);
    return;
  }
  const int x = cx - static_cast<int>(GbkWidth(text)) * fit / 4;
  // Moving down by (h-fit)/2 keeps the smaller text centred where full-size text would sit.
  TextInSize(x, y + (h - fit) / 2, text, font, fit);
}

// Tries full size on one line, then one smaller line or two split lines, and keeps whichever is
// larger. For example, rowPx=60, h=40, a 200 px cell (room 188): 12 bytes stay on one line at 31
// rather than two at 29, while 24 bytes go to two lines at 29 rather than one at 15.
void PageContext::CellText(int cellLeft, int cellRight, int slot, std::string_view text,
                           const FontSpec& font) {
  const int h = -font.height;
  if (text.empty()) return;
  const int cx = (cellLeft + cellRight) / 2;
  // The padding uses at least 1 as h, so a zero or negative height still gets the 2 px minimum.
  const int room = cellRight - cellLeft - 2 * CellPadding(std::max(h, 1));
  if (h <= 0 || FittingHeight(text, h, room) == h) {
    CenteredIn(cx, RowTextY(slot, h), text, font, cellRight - cellLeft);
    return;
  }
  const int oneLine = FittingHeight(text, h, room);
  const auto [first, second] = SplitInTwo(text);
  const int rowRoom = static_cast<int>(rowPx) - 2;
  // Two lines share the row height less 2 px, each at most the font height.
  int twoLines = std::min(h, rowRoom / 2);
  twoLines = std::min({twoLines, FittingHeight(first, twoLines, room), FittingHeight(second, twoLines, room)});
  if (second.empty() || twoLines <= oneLine) {
    const int y = static_cast<int>(SlotMiddle(slot) - oneLine / 2.0);
    TextInSize(cx - static_cast<int>(GbkWidth(text)) * oneLine / 4, y, text, font, oneLine);
    return;
  }
  // The first line ends at the slot's middle and the second starts there.
  const int y0 = static_cast<int>(SlotMiddle(slot)) - twoLines;
  TextInSize(cx - static_cast<int>(GbkWidth(first)) * twoLines / 4, y0, first, font, twoLines);
  TextInSize(cx - static_cast<int>(GbkWidth(second)) * twoLines / 4, y0 + twoLines, second, font, twoLines);
}

// Always draws two lines. Too small a slot or cell (size below 1) draws nothing.
void PageContext::TwoLineCell(int cx, int slot, std::string_view first, std::string_view second,
                              const FontSpec& font, int cellWidth) {
  const int h = -font.height;
  if (h <= 0) return;
  const int room = cellWidth - 2 * CellPadding(h);
  // This leaves 4 px of the row free, against 2 in CellText.
  int size = std::min(h, (static_cast<int>(rowPx) - 4) / 2);
  size = std::min({size, FittingHeight(first, size, room), FittingHeight(second, size, room)});
  if (size < 1) return;
  const int y0 = static_cast<int>(SlotMiddle(slot)) - size;
  TextInSize(cx - static_cast<int>(GbkWidth(first)) * size / 4, y0, first, font, size);
  TextInSize(cx - static_cast<int>(GbkWidth(second)) * size / 4, y0 + size, second, font, size);
}

void PageContext::DrawPageFrame(int page, int pageCount, bool customerLabels) {
  canvas.SetFont(headerFooterFont);
  auto placeBand = [&](int position, int y, const std::string& text) {
    // Wider than the page: smaller, so nothing is cut at the paper's edge.
    const int bytes = static_cast<int>(GbkWidth(text));
    // A band text wider than the frame is shrunk and centred whatever its position setting.
    if (hf > 0 && bytes * hf / 2 > W()) {
      CenteredIn(left() + W() / 2, y, text, headerFooterFont, W());
      return;
    }
    switch (position) {
      case 0: Centered(left() + W() / 2, y, text, hf); break;
      case 1: RightAligned(right(), y, text, hf); break;
      case 2: Text(left(), y, text); break;
      default: break;  // a position the list cannot hold prints nothing
    }
  };

  // The texts of the band that holds the signed code keep clear of it.
  const SealBox seal = PageSealBox(job);
  const PageFrame full = frame;
  auto clearOfSeal = [&](bool bottomBand) {
    // The seal's band is found from its centre against the frame's vertical middle. A side of 0
    // means no seal. Only the call for that band narrows the frame.
    if (seal.side == 0 || (seal.y + seal.side / 2 > (full.top + full.bottom) / 2) != bottomBand) return;
    // The side that holds the seal is moved to clear it, with a gap of a tenth of the seal side.
    if (seal.x > (full.left + full.right) / 2) frame.right = seal.x - seal.side / 10;
    else frame.left = seal.x + seal.side + seal.side / 10;
  };
  auto restoreSides = [&] {
    frame.left = full.left;
    frame.right = full.right;
  };

  if (config.printHeader == 1) {
    // The header is taken from the top of the frame. The rule sits 20 px above the new top, and
    // the text line sits above the rule.
    frame.top = static_cast<int>(frame.top + config.headerHeight * pxPerMm);
    Line(left(), top() - 20, right(), top() - 20);
    std::string text = ExpandBandText(FieldUtf8(config.headerText), job);
    clearOfSeal(false);
    if (!text.empty()) placeBand(config.headerPosition, top() - (3 * hf) / 2 - 20, text);
    restoreSides();
  }
  std::string footerText;
  if (config.printFooter == 1) {
    // The footer is taken from the bottom. Its rule and text lie below frame.bottom, outside the
    // row slots.
    frame.bottom = static_cast<int>(frame.bottom - config.footerHeight * pxPerMm);
    Line(left(), bottom() + 20, right(), bottom() + 20);
    footerText = ExpandBandText(FieldUtf8(config.footerText), job);
    clearOfSeal(true);
    if (!footerText.empty()) placeBand(config.footerPosition, bottom() + hf / 2 + 20, footerText);
  }
  // This runs even without a footer, so the signature line also keeps clear of a seal in the
  // bottom band.
  clearOfSeal(true);

  // Signature line: on the footer text line when there is no footer text, else on a line
  // of its own below it, so labels, names and pictures never cover the footer's texts.
  const int kind = config.signatureKind;
  // With footer text, the signature line moves down 2 font heights.
  const int textY = bottom() + hf / 2 + 20 + (footerText.empty() ? 0 : 2 * hf);
  // Kind 0 prints labels, 1 labels with names, 2 labels with pictures. Higher kinds print no
  // signatures.
  if (kind <= 2) {
    for (int place = 0; place < 3; ++place) {
      // Places that are off, or whose role index lies outside kRoles, are skipped.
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
      // Label, a gap of half a character, then the picture box: placed as one group so the
      // label never runs under the picture.
      const int labelWidth = static_cast<int>(GbkWidth(label)) * hf / 2;
      // The picture box is 8 font heights wide. The place sets where the whole group starts: left
      // edge, centred, or ending at the right edge.
      const int groupWidth = labelWidth + hf / 2 + 8 * hf;
      int labelX = left();
      if (place == 1) labelX = left() + W() / 2 - groupWidth / 2;
      if (place == 2) labelX = right() - groupWidth;
      const int boxX = labelX + labelWidth + hf / 2;
      Text(labelX, textY, label);
      auto path = SignaturePicturePath(job.dataDir, nameUtf8);
      // The picture spans the signature line and a line above and below it.
      const int boxY = std::max(textY - hf, bottom() + 22);
      bool drawn = path && canvas.Picture(*path, boxX, boxY, 8 * hf, 3 * hf);
      // Without a readable picture the name stands in for it.
      if (!drawn && !nameUtf8.empty()) Text(boxX, textY, nameUtf8);
    }
  }

  // Sides moved for the seal are put back here, so the row grid and page number use the full frame
  // width.
  restoreSides();
  if (config.printPageNumber == 1) {
    // Without a total of its own the job's last page number is the total.
    const long long lastNumber = static_cast<long long>(config.startPage) + pageCount - 1;
    // For example, startPage 5 over 10 pages gives a last number of 14. Page 3 then prints 7, and
    // format 3 gives "7/14".
    const int total = config.totalPages > 0 ? config.totalPages
                                            : static_cast<int>(std::clamp<long long>(lastNumber, 0, 1LL << 30));
    std::string text =
        PageNumberText(config.pageNumberFormat, static_cast<long long>(config.startPage) + page - 1, total);
    // 20 units inside the printable area: a line that reached 20 units past its edge lost
    // the lower (upper) part of its digits on every printer.
    const int bottomY = job.device.heightPx - hf - 20;
    const int topY = 20;
    // Positions 0–2 are at the bottom of the paper and 3–5 at the top. They are measured from the
    // device page, not the frame.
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
