#pragma once
// Millimetres of the print configuration in device units: the frame inside margins and
// gutter, the row capacity of a page, and the printer fonts.

#include "print/canvas.h"
#include "print/print_job.h"

namespace korvane {

struct PageFrame {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int width() const { return right - left; }
};

// Device units per millimetre, from the vertical resolution and size; 0 for a device
// without size.
double PxPerMm(const DeviceMetrics& device);

// The printable area less the binding gutter (top edge, or left edge for position 1) and
// the four margins; each move truncated to whole device units.
PageFrame MarginFrame(const PrintConfig& config, const DeviceMetrics& device);

// Header and footer band heights in mm, each only when switched on.
int BandHeightsMm(const PrintConfig& config);

// Rows of rowHeight mm that fit between the margins and bands, whole millimetres;
// extraMm is taken from the height as well (the customer layout's title band). 0 when the
// row height is not above 0.
int RowsPerPage(const PrintConfig& config, const DeviceMetrics& device, int extraMm = 0);

// Member rows the first summary page holds below the common header lines and the two-line
// table heading (may be 0 or below when the header lines fill the page).
int FirstSummaryRows(const PrintConfig& config, const DeviceMetrics& device);

// MulDiv of the platform: a × b ÷ c rounded to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c);

// A printer font from a stored logical font: face and attributes kept, the height scaled
// from the screen's points to the printer's dots (the sign kept).
FontSpec PrinterFont(const LogFont& font, const DeviceMetrics& device);

// The bold 18-point (on a 96-dpi screen) title font of the customer layout, from the body font.
FontSpec TitleFont(const LogFont& bodyFont, const DeviceMetrics& device);

}  // namespace korvane
