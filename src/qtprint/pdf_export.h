#pragma once
// A print job as a PDF file: A4 in the configured orientation at 600 dots per inch, fonts
// embedded.

#include <string>

#include "print/page_composer.h"
#include "print/print_job.h"
#include "qtprint/page_render.h"
#include "records/result.h"

namespace korvane {

inline constexpr int kPdfDpi = 600;

// Composes the job (device metrics are set here) and writes every page. A configuration that
// leaves no room for a row is refused before the file is touched; the file is replaced only
// once the whole document is made. Needs a QGuiApplication.
Status WritePrintPdf(PrintJob job, const std::string& path);

// The composed pages from..to (0, 0: all) as a PDF file on a page layout at dpi, made in
// memory and put in place only when complete. A run stopped through progress writes
// nothing and sets *cancelled.
Status WritePagesPdf(const PageComposer& composer, const QPageLayout& layout, int dpi,
                     const std::string& path, int from, int to, const PageProgress& progress,
                     bool* cancelled);

// For programs without a GUI: runs WritePrintPdf under a QGuiApplication on the offscreen
// platform, made for the call when the process has none.
Status WritePrintPdfHeadless(PrintJob job, const std::string& path);

}  // namespace korvane
