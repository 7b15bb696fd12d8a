#pragma once
// Drawing one page: the frame that shrinks as bands are drawn, the row grid, the three
// fonts and the placement rules of texts (a GBK byte is taken as half a font height wide).

#include <string_view>

#include "print/canvas.h"
#include "print/page_geometry.h"
#include "print/print_job.h"

namespace korvane {

class PageContext {
 public:
  PageContext(Canvas& canvas, const PrintJob& job);

  Canvas& canvas;
  const PrintJob& job;
  const PrintConfig& config;
  double pxPerMm;
  double rowPx;  // rowHeight in device units
  PageFrame frame;
  FontSpec bodyFont, headerFooterFont, tableHeaderFont;
  int hb, hf, ht;  // negated printer heights of the three fonts

  int left() const { return frame.left; }
  int top() const { return frame.top; }
  int right() const { return frame.right; }
  int bottom() const { return frame.bottom; }
  int W() const { return frame.width(); }

  int SlotTop(int slot) const;
  int SlotBottom(int slot) const { return SlotTop(slot + 1); }
  double SlotMiddle(int slot) const;
  // Top of a single line of height h centred in the slot.
  int RowTextY(int slot, int h) const;

  void Line(int x1, int y1, int x2, int y2) { canvas.Line(x1, y1, x2, y2); }
  void Text(int x, int y, std::string_view text) { canvas.Text(x, y, text); }
  void Centered(int cx, int y, std::string_view text, int h);
  // Centred on cx in a cell cellWidth wide, in font (the font in effect): a text too wide
  // for the cell is drawn in a smaller size of the font, kept centred on the same line.
  void CenteredIn(int cx, int y, std::string_view text, const FontSpec& font, int cellWidth);
  // Centred in the cell [cellLeft, cellRight] of a slot: a text too wide for one line goes
  // on two, each as large as the row and the cell allow; if one smaller line would be
  // larger than that, it stays on one line in the smaller size.
  void CellText(int cellLeft, int cellRight, int slot, std::string_view text, const FontSpec& font);
  // Two lines centred on cx in a cell cellWidth wide, one above the other in the slot, both
  // in one size that fits the row and the cell.
  void TwoLineCell(int cx, int slot, std::string_view first, std::string_view second,
                   const FontSpec& font, int cellWidth);
  void RightAligned(int r, int y, std::string_view text, int h);
  // Horizontal rule across the frame at y.
  void Rule(int y) { canvas.Line(left(), y, right(), y); }
  // Vertical rule over the height of a slot.
  void SlotRule(int x, int slot) { canvas.Line(x, SlotTop(slot), x, SlotBottom(slot)); }

  // Header and footer bands, signature line and page number (page = position in the job,
  // pageCount = pages of the job, the "共N页" of the numbers when no total is set); the
  // frame's top and bottom move by the bands that are printed.
  void DrawPageFrame(int page, int pageCount, bool customerLabels);

 private:
  // Draws text at (x, y) in font with its height changed to h, then sets font back.
  void TextInSize(int x, int y, std::string_view text, const FontSpec& font, int h);
};

}  // namespace korvane
