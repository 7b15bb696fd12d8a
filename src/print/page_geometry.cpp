/*
 * Converts the millimetre settings of the print configuration into device units. MarginFrame moves
 * the edges of the printable area by the gutter and margins at PxPerMm. RowsPerPage and
 * FirstSummaryRows count the whole rows left once margins and bands are taken off. PrinterFont and
 * TitleFont turn stored screen heights into printer heights through MulDivRound.
 */
#include "print/page_geometry.h"

#include <cmath>

#include "records/gbk_text.h"
#include "settings/print_config_view.h"

namespace korvane {

double PxPerMm(const DeviceMetrics& device) {
  return device.heightMm > 0 ? static_cast<double>(device.heightPx) / device.heightMm : 0.0;
}

PageFrame MarginFrame(const PrintConfig& c, const DeviceMetrics& device) {
  const double ppm = PxPerMm(device);
  // Each edge moves by mm × ppm and is truncated toward zero: at 11.8 units per mm, a 10 mm margin
  // moves the left edge from 0 to 118.
  auto move = [ppm](int edge, double mm) { return static_cast<int>(edge + mm * ppm); };
  PageFrame f{0, 0, device.widthPx, device.heightPx};
  // The gutter is applied before the margins and widens only the left or the top edge; the right
  // and bottom edges never take it.
  if (c.gutterPosition == 1) {
    f.left = move(f.left, c.gutter);
  } else {
    f.top = move(f.top, c.gutter);
  }
  f.top = move(f.top, c.marginTop);
  f.left = move(f.left, c.marginLeft);
  f.right = move(f.right, -static_cast<double>(c.marginRight));
  f.bottom = move(f.bottom, -static_cast<double>(c.marginBottom));
  return f;
}

int BandHeightsMm(const PrintConfig& c) {
  return (c.printHeader == 1 ? c.headerHeight : 0) + (c.printFooter == 1 ? c.footerHeight : 0);
}

int RowsPerPage(const PrintConfig& c, const DeviceMetrics& device, int extraMm) {
  if (c.rowHeight <= 0) return 0;
  // 64-bit: the stored values are arbitrary 32-bit numbers.
  long long mm = static_cast<long long>(device.heightMm) - c.marginTop - c.marginBottom -
                 BandHeightsMm(c) - extraMm;
  // Integer division drops a partial row: 297 − 20 − 20 − 30 = 227 mm at a row height of 8 gives
  // 28 rows.
  return static_cast<int>(mm / c.rowHeight);
}

int FirstSummaryRows(const PrintConfig& c, const DeviceMetrics& device) {
  if (c.rowHeight <= 0) return 0;
  // Common fields print two to a line, so 5 fields take 3 lines. The 2 added rows are the two-line
  // table heading.
  const long long headerLines = (CommonFieldCodes(c).size() + 1) / 2;
  long long mm = static_cast<long long>(device.heightMm) - c.marginBottom - c.marginTop -
                 c.rowHeight * (headerLines + 2) - BandHeightsMm(c);
  return static_cast<int>(mm / c.rowHeight);
}

int MulDivRound(int a, int b, int c) {
  // A zero divisor gives -1 instead of dividing.
  if (c == 0) return -1;
  return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

namespace {

FontSpec FontFrom(const LogFont& font) {
  FontSpec fontSpec;
  fontSpec.face = GbkToUtf8Lossy(FaceName(font));
  fontSpec.weight = font.weight;
  fontSpec.italic = font.italic != 0;
  fontSpec.underline = font.underline != 0;
  fontSpec.strikeOut = font.strikeOut != 0;
  return fontSpec;
}

}  // namespace

FontSpec PrinterFont(const LogFont& font, const DeviceMetrics& device) {
  FontSpec fontSpec = FontFrom(font);
  const int screenDpi = device.screenDpi > 0 ? device.screenDpi : 96;
  const int points = static_cast<int>(static_cast<long long>(font.height) * 72 / screenDpi);
  fontSpec.height = MulDivRound(points, device.dpiY, 72);
  return fontSpec;
}

FontSpec TitleFont(const LogFont& bodyFont, const DeviceMetrics& device) {
  FontSpec fontSpec = FontFrom(bodyFont);
  const int screenDpi = device.screenDpi > 0 ? device.screenDpi : 96;
  fontSpec.weight = 700;
  // Integer division gives 18 at 96 dpi, so the title is 150 dots at 600 dpi. The positive height
  // is read as a cell height, not a character height.
  fontSpec.height = MulDivRound(1800 / screenDpi, device.dpiY, 72);
  return fontSpec;
}

}  // namespace korvane
