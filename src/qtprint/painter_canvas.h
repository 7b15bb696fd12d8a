#pragma once
// The page composer's canvas on a QPainter: the printer, the print preview and PDF files.

#include <QFont>
#include <QImage>
#include <QString>
#include <map>
#include <string>

#include "print/canvas.h"

class QPainter;

namespace korvane {

class PainterCanvas : public Canvas {
 public:
  // lineWidth in device units.
  PainterCanvas(QPainter& painter, int dpiY, int lineWidth);

  void SetFont(const FontSpec& font) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Text(int x, int y, std::string_view text) override;
  bool Picture(const std::string& path, int x, int y, int width, int height) override;
  void FillRect(int x, int y, int width, int height) override;

 private:
  QPainter& painter_;
  int dpiY_;
  double ascent_ = 0;
  FontSpec current_;  // the tables switch between a few fonts row after row
  bool hasFont_ = false;
  // Signature pictures by path, decoded once for all pages (a failed decode is kept as null).
  std::map<std::string, QImage> pictures_;
};

// A family that can show Chinese: the configured face first, then an installed CJK face, so
// that no Chinese text prints as boxes whatever face the configuration names.
QFont PrintQFont(const FontSpec& fontSpec, int dpiY);
// The installed face used when the configured one lacks Chinese ("" when none is installed).
QString ChineseFallbackFamily();

}  // namespace korvane
