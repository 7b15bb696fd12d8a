/*
 * Appends each canvas call to calls in order. Text and rectangle calls carry the font last passed
 * to SetFont, so tests can inspect exactly what a page drew.
 */
#include "print/recording_canvas.h"

namespace korvane {

void RecordingCanvas::Line(int x1, int y1, int x2, int y2) {
  calls.push_back({CanvasCall::Kind::Line, x1, y1, x2, y2, {}, {}});
}

void RecordingCanvas::Text(int x, int y, std::string_view text) {
  calls.push_back({CanvasCall::Kind::Text, x, y, 0, 0, std::string(text), font_});
}

bool RecordingCanvas::Picture(const std::string& path, int x, int y, int width, int height) {
  // Only paths listed in readablePictures are recorded. Any other path returns false and adds no
  // call, as a missing file would.
  if (!readablePictures.count(path)) return false;
  // The picture box is stored as two corners, with x2 = x + width and y2 = y + height.
  calls.push_back({CanvasCall::Kind::Picture, x, y, x + width, y + height, path, {}});
  return true;
}

std::vector<CanvasCall> RecordingCanvas::Texts() const {
  std::vector<CanvasCall> out;
  for (const auto& c : calls)
    if (c.kind == CanvasCall::Kind::Text) out.push_back(c);
  return out;
}

std::vector<CanvasCall> RecordingCanvas::Lines() const {
  std::vector<CanvasCall> out;
  for (const auto& c : calls)
    if (c.kind == CanvasCall::Kind::Line) out.push_back(c);
  return out;
}

const CanvasCall* RecordingCanvas::FindText(std::string_view text) const {
  for (const auto& c : calls)
    if (c.kind == CanvasCall::Kind::Text && c.text == text) return &c;
  return nullptr;
}

void RecordingCanvas::FillRect(int x, int y, int width, int height) {
  calls.push_back({CanvasCall::Kind::Rect, x, y, x + width, y + height, {}, font_});
}

}  // namespace korvane
