// Speed of the report writer: the full test record (格式三) of a project of N members with ten
// test areas each, from the template in Report/ beside this executable to the saved .docx;
// and the same for the spreadsheet format 客户格式25.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "cli/demo_project.h"
#include "document/ui_port.h"
#include "records/member_list.h"
#include "report/make_report.h"

namespace korvane {
namespace {

using bench::ExecutableDir;
using bench::SilentUi;

void BM_Report(benchmark::State& state, int format, const char* extension) {
  int count = static_cast<int>(state.range(0));
  // The demonstration members as they are (stored values; the writer evaluates nothing),
  // cut to ten areas so that every format takes them.
  cli::DemoProject demo = cli::MakeDemoProject(count, 7);
  MemberList members;
  for (auto m : demo.members) {
    if (m.areaCount > 10) m.areaCount = 10;
    members.Add(m);
  }
  ReportInput in;
  in.members = &members;
  in.project = &demo.project;
  in.ticked.assign(static_cast<std::size_t>(count), 1);
  in.today = TodayLocal();
  std::string out = std::filesystem::temp_directory_path().string() + "/korvane_report_bench_" +
                    std::to_string(::getpid()) + "." + extension;
  ReportJob job{format, ExecutableDir(), out};
  SilentUi ui;
  for (auto _ : state) {
    Status s = MakeReport(job, in, ui);
    if (!s) {
      state.SkipWithError(s.error().c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
  std::remove(out.c_str());
}

BENCHMARK_CAPTURE(BM_Report, test_record_docx, 2, "docx")->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Report, sheet_25_xlsx, 25, "xlsx")->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
