/*
 * Encodes a pixmap in memory as PNG or JPEG, chosen from the lowercased file name's ending, then
 * hands the bytes to ReplaceFile.
 */
#include "app/screenshot_file.h"

#include <QBuffer>
#include <QByteArray>

#include <span>

#include "records/file_io.h"

namespace korvane {

Status SaveScreenshot(const QPixmap& picture, const std::string& path) {
  // Lowercasing lets ".JPG" or ".Png" match too.
  const QString name = QString::fromStdString(path).toLower();
  const char* format = name.endsWith(".png")                               ? "PNG"
                       : name.endsWith(".jpg") || name.endsWith(".jpeg") ? "JPEG"
                                                                           : nullptr;
  if (!format) return Error{path + "：截图的文件名应以 .png 或 .jpg 结尾"};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // JPEG is written at quality 92; -1 leaves PNG at Qt's default. An empty buffer also counts as
  // failure.
  if (!picture.save(&buffer, format, std::string_view(format) == "JPEG" ? 92 : -1) || bytes.isEmpty()) {
    return Error{path + "：无法生成 " + format + " 图片"};
  }
  return ReplaceFile(path, {std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
}

}  // namespace korvane
