/*
 * Converts between stored logical fonts and QFont for the font dialog, assuming a 96-dpi screen in
 * both directions.
 */
#include "qtprint/log_font_qt.h"

#include <cmath>
#include <cstring>

#include "records/gbk_text.h"
#include "settings/print_config_view.h"

namespace korvane {

QFont QFontFromLogFont(const LogFont& lf) {
  QFont font(QString::fromStdString(GbkToUtf8Lossy(FaceName(lf))));
  const int height = lf.height < 0 ? -lf.height : lf.height;
  // The height magnitude in 96-dpi pixels is converted to points, rounded, with a minimum of 1: 16
  // gives 12 points. A zero height gives 12 points.
  font.setPointSize(height > 0 ? std::max(1, static_cast<int>(std::lround(height * 72.0 / 96))) : 12);
  if (lf.weight > 0 && lf.weight <= 1000) font.setWeight(static_cast<QFont::Weight>(lf.weight));
  font.setItalic(lf.italic != 0);
  font.setUnderline(lf.underline != 0);
  font.setStrikeOut(lf.strikeOut != 0);
  return font;
}

LogFont LogFontFromQFont(const QFont& font, const LogFont& base) {
  LogFont lf = base;
  const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
  // The height is stored negative, as a character height: 12 points gives -16.
  lf.height = -static_cast<int32_t>(std::lround(points * 96 / 72));
  lf.width = 0;
  lf.weight = font.weight();
  lf.italic = font.italic() ? 1 : 0;
  lf.underline = font.underline() ? 1 : 0;
  lf.strikeOut = font.strikeOut() ? 1 : 0;
  lf.charSet = 134;  // Chinese
  // The face buffer is zeroed first, so a truncated copy stays terminated and a family that cannot
  // convert to GBK leaves the face empty.
  std::memset(lf.faceName, 0, sizeof lf.faceName);
  auto gbk = Utf8ToGbk(font.family().toStdString());
  if (gbk) {
    std::string_view face = TruncateGbk(*gbk, sizeof lf.faceName - 1);
    std::memcpy(lf.faceName, face.data(), face.size());
  }
  return lf;
}

}  // namespace korvane
