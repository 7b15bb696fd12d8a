#pragma once
// The QR codes of a picture or of the pages of a PDF file, with where each was found ("图片",
// "第 2 页"), for korvane-cli verify and the window's 验证报告. A PDF is read page by page
// within limits of pages and time: a file of thousands of pages, or one made to be slow,
// ends in a result that says what was left unread.
#include <chrono>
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

struct FileCodes {
  std::vector<FoundCode> codes;
  std::string unread;  // why not every page was read; empty when all were
};

struct PdfLimits {
  int maxPages = 200;
  std::chrono::milliseconds time = std::chrono::seconds(120);
  int dpi = 300;
  double maxPixels = 40e6;  // a page above (larger than A3 at 300 dpi) is read at a lower dpi
};

using ImageReader = std::function<Result<GrayImage>(const std::string& path)>;

// A file ending in .pdf (any case) is rendered page by page; anything else is read as a
// picture with readImage.
Result<FileCodes> CodesOfFile(const std::string& path, bool pdf, const ImageReader& readImage,
                              const PdfLimits& limits = {});
bool LooksLikePdf(const std::string& path);

}  // namespace korvane
