/*
 * Reads a picture through ReadImageFile, converts it to 8-bit greyscale, and copies it into a
 * GrayImage with exactly width bytes per row.
 */
#include "qtprint/gray_image_file.h"

#include <QImage>

#include <cstring>

#include "qtprint/image_file.h"

namespace korvane {

Result<GrayImage> ReadGrayImage(const std::string& path) {
  auto read = ReadImageFile(path);
  if (!read) return Error{read.error()};
  QImage image = read->convertToFormat(QImage::Format_Grayscale8);
  if (image.isNull()) return Error{path + "：图片太大，内存不足"};
  GrayImage gray;
  gray.width = image.width();
  gray.height = image.height();
  gray.pixels.resize(static_cast<std::size_t>(gray.width) * static_cast<std::size_t>(gray.height));
  // Rows are copied one at a time because QImage pads each scan line to a 4-byte boundary, while
  // pixels holds rows back to back.
  for (int y = 0; y < gray.height; ++y) {
    std::memcpy(gray.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(gray.width),
                image.constScanLine(y), static_cast<std::size_t>(gray.width));
  }
  return gray;
}

}  // namespace korvane
