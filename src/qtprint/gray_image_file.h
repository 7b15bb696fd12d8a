#pragma once
// A picture file (PNG, JPEG, …) read as greyscale, for the QR reader (read as image_file.h
// reads every picture: regular files only, large scans included).
#include <string>

#include "records/result.h"
#include "sign/gray_image.h"

namespace korvane {

Result<GrayImage> ReadGrayImage(const std::string& path);

}  // namespace korvane
