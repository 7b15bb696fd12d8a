// The word-processor template reader and filler: the input is read as a .docx template and
// filled with the values of every word-processor format at once (a field or list of any
// format is known), so that any template of the Report folder is walked to its end. Only a
// filled template is written out, in memory.
#include <cstdlib>
#include <string_view>

#include "report/docx_fill.h"
#include "report/make_report.h"
#include "report/report_catalogue.h"
#include "report/zip_package.h"
#include "report_fuzz_support.h"

using namespace korvane;

namespace {

void Merge(FillData& into, const FillData& from) {
  for (const auto& [name, value] : from.fields) into.fields.emplace(name, value);
  for (const auto& [name, merge] : from.merges) into.merges.emplace(name, merge);
  for (const auto& [name, items] : from.lists) {
    auto& list = into.lists[name];
    // Items of one list share their fields: each item knows those of every format's items.
    FillData known;
    for (const FillData& item : items) Merge(known, item);
    for (const FillData& item : list) Merge(known, item);
    if (list.empty()) list = items;
    for (FillData& item : list) Merge(item, known);
  }
}

const FillData& EveryWordFormat() {
  static const FillData all = [] {
    FillData merged;
    ReportInput in = fuzz::DemoReportProject().Input();
    for (int f = 0; f < kReportFormatCount; ++f) {
      if (FindReportFormat(f)->engine != ReportEngine::Word) continue;
      for (int areas : {0, 5, 10}) {
        in.commonAreaCount = areas;
        if (auto data = BuildWordReport(f, in)) Merge(merged, *data);
      }
    }
    if (merged.fields.empty()) std::abort();
    return merged;
  }();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FillData& values = EveryWordFormat();
  auto package = ZipPackage::FromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.docx");
  if (!package) return 0;
  // A template that fills is one the application would save: its parts must be XML again.
  if (FillDocx(*package, values)) {
    if (!package->Serialize()) std::abort();
  }
  return 0;
}
