#include "qtprint/image_file.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "records/file_io.h"
#include "records/system_error_text.h"

namespace korvane {

Result<QImage> ReadImageFile(const std::string& path) {
  int err = 0;
  UniqueFd fd = OpenRegularForReading(path, err);
  if (!fd.valid()) {
    if (err == EISDIR) return Error{path + "：这是一个文件夹，不是图片"};
    if (err == EINVAL) return Error{path + "：不是普通文件，不是图片"};
    return Error{path + "：" + SystemErrorText(err)};
  }
  QFile file;
  if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
    return Error{path + "：无法读取图片"};
  }
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  const QSize size = reader.size();
  const double pixels = size.isValid() ? static_cast<double>(size.width()) * size.height() : 0.0;
  if (pixels > kMaxImagePixels) {
    return Error{path + "：图片太大（" + std::to_string(size.width()) + " × " + std::to_string(size.height()) +
                 " 像素，超过 " + std::to_string(static_cast<long long>(kMaxImagePixels / 1e6)) +
                 " 百万像素）：请以 300 dpi 扫描，或把图片的长和宽各缩小一半后再试"};
  }
  // Qt refuses more than 128 MB by default; the limit is what this picture needs decoded at
  // four bytes a pixel, so a picture that claims a small size cannot allocate more.
  if (pixels > 0) reader.setAllocationLimit(std::max(128, static_cast<int>(std::ceil(pixels * 4 / (1 << 20))) + 16));
  QImage image = reader.read();
  if (image.isNull()) return Error{path + "：无法读取图片（" + reader.errorString().toStdString() + "）"};
  return image;
}

}  // namespace korvane
