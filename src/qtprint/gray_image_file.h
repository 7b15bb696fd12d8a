#pragma once
// A picture file (PNG, JPEG, …) read with Qt as greyscale, for the QR reader.
#include <string>

#include "records/result.h"
#include "sign/gray_image.h"

namespace korvane {

Result<GrayImage> ReadGrayImage(const std::string& path);

}  // namespace korvane
