/*
 * Collects QR code texts from a picture or from a PDF's pages, tagging each text with where it was
 * found. One deadline is fixed at the start and shared by the outline read and every page render.
 * Failures on single pages are gathered into unread, and the remaining pages are still tried. A
 * missing poppler program ends the whole run with an error.
 */
#include "sign/code_sources.h"

#include <algorithm>
#include <cctype>

#include "sign/pdf_pages.h"
#include "sign/qr_scan.h"

namespace korvane {
namespace {

void AddCodes(FileCodes& found, const std::string& where, const GrayImage& image) {
  for (auto& text : ScanQrCodes(image)) found.codes.push_back({where, std::move(text)});
}

std::string Seconds(std::chrono::milliseconds time) {
  const long long ms = time.count();
  // Whole seconds print bare and others print with one decimal, for example 120000 ms gives "120"
  // and 1500 ms gives "1.5".
  return ms % 1000 == 0 ? std::to_string(ms / 1000) : std::to_string(ms / 1000) + "." + std::to_string(ms % 1000 / 100);
}

Result<FileCodes> CodesOfPdf(const std::string& path, const PdfLimits& limits) {
  const PdfClock::time_point deadline = PdfClock::now() + limits.time;
  auto outline = ReadPdfOutline(path, std::max(1, limits.maxPages), deadline);
  if (!outline) return Error{outline.error()};
  FileCodes found;
  // The page bound is the smallest of the file's page count, maxPages (at least 1) and the number
  // of sizes pdfinfo reported. For example, a 500-page file with the default limits gives 200.
  const int last = std::min({outline->pages, std::max(1, limits.maxPages), static_cast<int>(outline->sizes.size())});
  std::vector<std::string> faults;
  int page = 1;
  for (; page <= last; ++page) {
    if (PdfClock::now() >= deadline) break;
    auto image = RenderPdfPage(path, page, outline->sizes[static_cast<std::size_t>(page - 1)], limits.dpi,
                               limits.maxPixels, deadline);
    if (!image) {
      // A failure that happens after the deadline counts as running out of time, not as a page
      // fault.
      if (PdfClock::now() >= deadline) break;
      faults.push_back(image.error());
      // The missing-program message starts this way. No later page could render either, so the
      // file as a whole fails.
      if (image.error().starts_with("没有找到")) return Error{image.error()};
      continue;
    }
    AddCodes(found, "第 " + std::to_string(page) + " 页", *image);
  }
  // The loop left early, which only the deadline can cause, so pages from this one on were never
  // checked.
  if (page <= last) {
    faults.push_back("超过时间限制（" + Seconds(limits.time) + " 秒）：第 " + std::to_string(page) + " 页起未检查");
  } else if (last < outline->pages) {
    faults.push_back("共 " + std::to_string(outline->pages) + " 页，只检查了前 " + std::to_string(last) + " 页");
  }
  for (const auto& f : faults) found.unread += (found.unread.empty() ? "" : "；") + f;
  return found;
}

}  // namespace

bool LooksLikePdf(const std::string& path) {
  // A path shorter than ".pdf" cannot end with it.
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

Result<FileCodes> CodesOfFile(const std::string& path, bool pdf, const ImageReader& readImage,
                              const PdfLimits& limits) {
  // The caller chooses the branch, usually with LooksLikePdf.
  if (pdf) return CodesOfPdf(path, limits);
  auto image = readImage(path);
  if (!image) return Error{image.error()};
  FileCodes found;
  AddCodes(found, "图片", *image);
  return found;
}

}  // namespace korvane
