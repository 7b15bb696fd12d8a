#pragma once
// A canvas that keeps every call, for tests and measurements of the page composer.

#include <set>
#include <string>
#include <vector>

#include "print/canvas.h"

namespace korvane {

struct CanvasCall {
  enum class Kind { Line, Text, Picture, Rect };
  Kind kind;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; text origin in x1, y1; picture box
  std::string text;                    // text, or the picture path
  FontSpec font;                       // font in effect for a text
  bool operator==(const CanvasCall&) const = default;
};

class RecordingCanvas : public Canvas {
 public:
  void SetFont(const FontSpec& font) override { font_ = font; }
  void Line(int x1, int y1, int x2, int y2) override;
  void Text(int x, int y, std::string_view text) override;
  bool Picture(const std::string& path, int x, int y, int width, int height) override;
  void FillRect(int x, int y, int width, int height) override;

  // Picture paths that "load"; every other path fails like a missing file.
  std::set<std::string> readablePictures;
  std::vector<CanvasCall> calls;

  std::vector<CanvasCall> Texts() const;
  std::vector<CanvasCall> Lines() const;
  // The first text call with exactly this text, or nullptr.
  const CanvasCall* FindText(std::string_view text) const;
  bool HasText(std::string_view text) const { return FindText(text) != nullptr; }

 private:
  FontSpec font_;
};

}  // namespace korvane
