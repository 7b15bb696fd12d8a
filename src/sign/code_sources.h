#pragma once
// The QR codes of a picture or of every page of a PDF file, with where each was found
// ("图片", "第 2 页"), for korvane-cli verify and the window's 验证报告.
#include <functional>
#include <string>
#include <vector>

#include "records/result.h"
#include "sign/gray_image.h"

namespace korvane {

struct FoundCode {
  std::string where;
  std::string text;
};

using ImageReader = std::function<Result<GrayImage>(const std::string& path)>;

// A file ending in .pdf (any case) is rendered page by page at 300 dpi; anything else is read
// as a picture.
Result<std::vector<FoundCode>> CodesOfFile(const std::string& path, bool pdf, const ImageReader& readImage);
bool LooksLikePdf(const std::string& path);

}  // namespace korvane
