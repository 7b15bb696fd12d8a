#include "qtprint/pdf_export.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

#include "print/page_composer.h"
#include "qtprint/page_render.h"
#include "records/file_io.h"

namespace korvane {

Status WritePrintPdf(PrintJob job, const std::string& path) {
  const QPageLayout layout = A4Layout(job.config);
  job.device = MetricsOf(layout, kPdfDpi);
  auto composer = PageComposer::Create(std::move(job));
  if (!composer) return Error{composer.error()};

  return WritePagesPdf(*composer, layout, kPdfDpi, path, 0, 0, {}, nullptr);
}

Status WritePagesPdf(const PageComposer& composer, const QPageLayout& layout, int dpi,
                     const std::string& path, int from, int to, const PageProgress& progress,
                     bool* cancelled) {
  if (cancelled) *cancelled = false;
  // The pages are made in memory and the file replaced only when complete: an earlier PDF
  // of the same name survives a run that fails or is stopped half-way.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return Error{"无法写入PDF文件：" + path};
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(dpi);
    writer.setPageLayout(layout);
    writer.setCreator(QStringLiteral("Korvane"));
    writer.setTitle(QStringLiteral("回弹法检测记录"));
    const RenderOutcome outcome = RenderPagesWithProgress(composer, writer, from, to, progress);
    if (outcome == RenderOutcome::Cancelled) {
      if (cancelled) *cancelled = true;
      return Error{"已取消，没有写入PDF文件。"};
    }
    if (outcome != RenderOutcome::Done) return Error{"无法写入PDF文件：" + path};
  }
  buffer.close();
  if (bytes.isEmpty()) return Error{"无法写入PDF文件：" + path};
  return ReplaceFile(path, {std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size()))});
}

Status WritePrintPdfHeadless(PrintJob job, const std::string& path) {
  if (QCoreApplication::instance() != nullptr) return WritePrintPdf(std::move(job), path);
  // No display is needed to lay out text and write a PDF. The platform's start-up notes
  // (runtime folder and the like) are no concern of a command-line user.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) fprintf(stderr, "%s\n", qPrintable(text));
      });
  int argc = 1;
  char name[] = "korvane-cli";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  Status status = WritePrintPdf(std::move(job), path);
  qInstallMessageHandler(previous);
  return status;
}

}  // namespace korvane
