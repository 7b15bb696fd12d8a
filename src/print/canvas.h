#pragma once
// What composed pages are drawn on: lines, single-line texts and pictures at device
// coordinates (origin at the top left of the printable area, y downwards). The printer,
// the preview, PDF files and the tests each supply their own canvas.

#include <string>
#include <string_view>

namespace korvane {

// A printer font made from a logical-font record. height is in device units with the sign
// convention of the record: negative is the character height, positive the cell height,
// 0 the face's default size.
struct FontSpec {
  std::string face;  // UTF-8; empty: any face that can show Chinese
  int height = 0;
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool operator==(const FontSpec&) const = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // The font of the texts that follow.
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // One line of text (UTF-8) with its top-left corner at (x, y).
  virtual void Text(int x, int y, std::string_view text) = 0;
  // The picture file stretched into the box; false when it cannot be read (nothing drawn).
  virtual bool Picture(const std::string& path, int x, int y, int width, int height) = 0;
  // A filled black rectangle (the modules of a QR code: vector, not a picture).
  virtual void FillRect(int x, int y, int width, int height) = 0;
};

}  // namespace korvane
