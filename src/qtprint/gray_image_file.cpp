#include "qtprint/gray_image_file.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstring>

namespace korvane {

Result<GrayImage> ReadGrayImage(const std::string& path) {
  QImageReader reader(QString::fromStdString(path));
  QImage image = reader.read();
  if (image.isNull()) return Error{path + "：无法读取图片（" + reader.errorString().toStdString() + "）"};
  image = image.convertToFormat(QImage::Format_Grayscale8);
  GrayImage gray;
  gray.width = image.width();
  gray.height = image.height();
  gray.pixels.resize(static_cast<std::size_t>(gray.width) * static_cast<std::size_t>(gray.height));
  for (int y = 0; y < gray.height; ++y) {
    std::memcpy(gray.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(gray.width),
                image.constScanLine(y), static_cast<std::size_t>(gray.width));
  }
  return gray;
}

}  // namespace korvane
