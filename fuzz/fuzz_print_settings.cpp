// The print settings file (prtcfg.cfg) as the print pipeline uses it: the record read from
// the input lays out the pages of a demonstration project, and every page (up to a bound)
// is drawn onto a recording canvas.
#include <algorithm>
#include <cstdlib>

#include "print/page_composer.h"
#include "print/recording_canvas.h"
#include "report_fuzz_support.h"
#include "settings/print_config_file.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::ReportProject& project = fuzz::DemoReportProject();
  PrintJob job;
  job.config = LoadPrintConfig(fuzz::WriteInput("prtcfg.cfg", data, size));
  for (const MemberRecord& m : project.members) job.members.push_back(m);
  job.project = project.project;
  job.dataDir = fuzz::ScratchDir() + "/";
  // An A4 page at 600 dots per inch.
  job.device = DeviceMetrics{4960, 7016, 297, 600, 96};
  auto composer = PageComposer::Create(std::move(job));
  if (!composer) return 0;
  const int pages = composer->PageCount();
  // Settings may ask for thousands of tiny pages; the first and the last few stand for them.
  for (int page = 1; page <= pages; ++page) {
    if (page > 8 && page < pages - 2) page = pages - 2;
    RecordingCanvas canvas;
    composer->DrawPage(page, canvas);
  }
  return 0;
}
