/*
 * Implements the canvas with a QPainter. SetFont builds a QFont through PrintQFont and keeps its
 * ascent, so Text treats y as the top of the text. Picture keeps each path's decoded image, and
 * FillRect draws black boxes without antialiasing. The pen set in the constructor draws every
 * line.
 */
#include "qtprint/painter_canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "qtprint/image_file.h"

namespace korvane {

QString ChineseFallbackFamily() {
  const QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
  for (const char* preferred : {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei", "Noto Sans CJK SC"}) {
    if (families.contains(QString::fromLatin1(preferred))) return QString::fromLatin1(preferred);
  }
  // Without one of the preferred families, the first Simplified Chinese family is taken. An empty
  // result means no fallback family is added.
  return families.isEmpty() ? QString() : families.first();
}

QFont PrintQFont(const FontSpec& fontSpec, int dpiY) {
  // The fallback family is looked up once, on first use.
  static const QString fallback = ChineseFallbackFamily();
  QFont font;
  QStringList families;
  if (!fontSpec.face.empty()) families << QString::fromStdString(fontSpec.face);
  if (!fallback.isEmpty()) families << fallback;
  font.setFamilies(families);
  font.setWeight(static_cast<QFont::Weight>(fontSpec.weight <= 0 ? 400 : std::clamp(fontSpec.weight, 1, 1000)));
  font.setItalic(fontSpec.italic);
  font.setUnderline(fontSpec.underline);
  font.setStrikeOut(fontSpec.strikeOut);
  if (fontSpec.height < 0) {
    font.setPixelSize(-fontSpec.height);  // character height
  } else if (fontSpec.height > 0) {
    // A cell height: scale so that ascent plus descent fill it.
    font.setPixelSize(fontSpec.height);
    const double cell = QFontMetricsF(font).height();
    // Example: a 100-pixel cell whose font reports a height of 120 is set to 100 × 100 / 120,
    // about 83 pixels.
    if (cell > 0) font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSpec.height * fontSpec.height / cell))));
  } else {
    // At 600 dpi, 12 points gives 100 pixels.
    font.setPixelSize(std::max(1, dpiY * 12 / 72));  // the face's ordinary size: 12 points
  }
  return font;
}

PainterCanvas::PainterCanvas(QPainter& painter, int dpiY, int lineWidth) : painter_(painter), dpiY_(dpiY) {
  QPen pen(Qt::black);
  pen.setWidth(std::max(1, lineWidth));
  pen.setCapStyle(Qt::SquareCap);
  painter_.setPen(pen);
}

void PainterCanvas::SetFont(const FontSpec& fontSpec) {
  // The font is not rebuilt when the same spec is set again after a font has been set.
  if (hasFont_ && fontSpec == current_) return;
  current_ = fontSpec;
  hasFont_ = true;
  QFont font = PrintQFont(fontSpec, dpiY_);
  painter_.setFont(font);
  // The ascent is measured on the painter's device, so the baseline offset in Text follows the
  // device resolution.
  ascent_ = QFontMetricsF(painter_.font(), painter_.device()).ascent();
}

void PainterCanvas::Line(int x1, int y1, int x2, int y2) { painter_.drawLine(x1, y1, x2, y2); }

void PainterCanvas::Text(int x, int y, std::string_view text) {
  painter_.drawText(QPointF(x, y + ascent_), QString::fromUtf8(text.data(), static_cast<int>(text.size())));
}

bool PainterCanvas::Picture(const std::string& path, int x, int y, int width, int height) {
  auto it = pictures_.find(path);
  if (it == pictures_.end()) {
    auto read = ReadImageFile(path);  // a FIFO under a picture's name never holds the print
    // A failed read is kept as a null image, so a missing file is opened only once per canvas.
    it = pictures_.emplace(path, read ? *read : QImage()).first;
  }
  const QImage& image = it->second;
  if (image.isNull()) return false;
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.drawImage(QRect(x, y, width, height), image);
  painter_.restore();
  return true;
}

void PainterCanvas::FillRect(int x, int y, int width, int height) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);  // modules side by side leave no seams
  painter_.fillRect(QRect(x, y, width, height), Qt::black);
  painter_.restore();
}

}  // namespace korvane
