#pragma once
// A picture file read with Qt, the one way every picture the user names is read (a page to
// verify, a signature picture): only a regular file is opened, without waiting on a FIFO, so
// a pipe or a device under the name never holds the program and a folder is named as such;
// pictures up to kMaxImagePixels are read whole (Qt's own limit of 128 MB refuses a page
// scanned at 600 dpi in colour); a larger one is refused with its size and how to make it
// smaller.
#include <QImage>

#include <string>

#include "records/result.h"

namespace korvane {

// A page scanned at 1200 dpi is about 140 million pixels.
inline constexpr double kMaxImagePixels = 150e6;

Result<QImage> ReadImageFile(const std::string& path);

}  // namespace korvane
