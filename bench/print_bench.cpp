// Speed of printing: a 500-member demonstration project composed page by page on a
// recording canvas (the composer alone), and written as a PDF file (composer, Qt's text
// layout and the PDF writer; the goal is under 5 s).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "cli/demo_project.h"
#include "print/page_composer.h"
#include "print/recording_canvas.h"
#include "qtprint/page_render.h"
#include "qtprint/pdf_export.h"
#include "settings/print_defaults.h"

namespace korvane {
namespace {

// readlink does not add a terminating NUL, so the string is built from the returned length n, and
// one byte of the buffer is held back. If the call fails, the result is the working directory
// "./".
std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "./";
  return std::filesystem::path(std::string(buf, static_cast<std::size_t>(n))).parent_path().string() + "/";
}

// Builds the job once, before timing starts. Demo members from seed 1 are evaluated against a
// shared rule cache and then copied in. The print config takes member fields 0..5 and common
// fields 0..3.
PrintJob DemoJob(int members) {
  cli::DemoProject demo = cli::MakeDemoProject(members, 1);
  CalcContext ctx;
  ctx.appDir = ExecutableDir();
  ctx.cache = std::make_shared<RuleCache>();
  PrintJob job;
  job.config = NewPrintConfig();
  job.config.printCalibration = 1;
  job.config.memberFieldCount = 6;
  for (int i = 0; i < 6; ++i) job.config.memberFields[i] = static_cast<uint8_t>(i);
  job.config.commonFieldCount = 4;
  for (int i = 0; i < 4; ++i) job.config.commonFields[i] = static_cast<uint8_t>(i);
  for (auto& m : demo.members) {
    EvaluateMember(m, -1, ctx);
    job.members.push_back(m);
  }
  job.project = demo.project;
  job.staff = demo.staff;
  return job;
}

void BM_ComposeAllPages(benchmark::State& state) {
  PrintJob job = DemoJob(static_cast<int>(state.range(0)));
  // The device metrics come from the A4 layout at kPdfDpi and are set once, outside the timed
  // loop.
  job.device = MetricsOf(A4Layout(job.config), kPdfDpi);
  for (auto _ : state) {
    // The composer is created inside the loop, so the page layout done by Create is part of the
    // time.
    auto composer = PageComposer::Create(job);
    std::size_t calls = 0;
    for (int p = 1; p <= composer->PageCount(); ++p) {
      // Each page gets a fresh canvas, and calls adds up the drawing operations recorded across
      // all pages.
      RecordingCanvas canvas;
      composer->DrawPage(p, canvas);
      calls += canvas.calls.size();
    }
    state.counters["pages"] = composer->PageCount();
    state.counters["calls"] = static_cast<double>(calls);
  }
}
BENCHMARK(BM_ComposeAllPages)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state) {
  PrintJob job = DemoJob(static_cast<int>(state.range(0)));
  // The process id in the file name keeps processes running at the same time apart. Each iteration
  // rewrites the same file.
  const std::string path = std::filesystem::temp_directory_path() / ("korvane-print-bench-" + std::to_string(::getpid()) + ".pdf");
  for (auto _ : state) {
    Status written = WritePrintPdf(job, path);
    if (!written) state.SkipWithError(written.error().c_str());
  }
  // The error_code overloads mean a missing or unreadable file cannot throw while the counters are
  // filled in and the file is removed.
  std::error_code ec;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
  std::filesystem::remove(path, ec);
}
BENCHMARK(BM_WritePdf)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace korvane

int main(int argc, char** argv) {
  // The offscreen platform is forced here even if the variable is already set. The QGuiApplication
  // must exist before Qt text layout and the PDF writer run.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
