#pragma once
// The pages of a PDF file as greyscale pictures, rendered one at a time by poppler's pdftoppm
// and read from its output (a PGM stream): no file is written, so nothing is left behind
// however the run ends (Ctrl+C, a kill). The programs are started with an argument vector (no
// shell), so no file name is ever interpreted, and are killed when the deadline passes or when
// this process dies.
#include <chrono>
#include <string>
#include <vector>

#include "records/result.h"
#include "sign/gray_image.h"

namespace korvane {

using PdfClock = std::chrono::steady_clock;

struct PdfPageSize {
  double width = 0;  // points
  double height = 0;
};

struct PdfOutline {
  int pages = 0;                   // in the whole file
  std::vector<PdfPageSize> sizes;  // of pages 1 … lastPage asked for
};

// The page count of the file and the sizes of its first pages (pdfinfo).
Result<PdfOutline> ReadPdfOutline(const std::string& pdfPath, int lastPage, PdfClock::time_point deadline);

// Page (from 1) of size at dpi, or at the resolution that keeps it within maxPixels when that
// is lower (a poster-sized page).
Result<GrayImage> RenderPdfPage(const std::string& pdfPath, int page, const PdfPageSize& size, int dpi,
                                double maxPixels, PdfClock::time_point deadline);

// The picture of a binary PGM ("P5", 8 bits) held in bytes; an error for anything else.
Result<GrayImage> ParsePgm(const std::string& bytes);

}  // namespace korvane
