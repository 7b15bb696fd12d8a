#pragma once
// The QR codes of a picture, read with libzbar: the text of every code found.
#include <string>
#include <vector>

#include "sign/gray_image.h"

namespace korvane {

std::vector<std::string> ScanQrCodes(const GrayImage& image);

}  // namespace korvane
