// The whole path of `korvane-cli evaluate --write` for a 5,000-member project — load, evaluate
// every member, save safely with fsync — next to a plain copy of the same file with fsync, in
// one run so that the ratio means something on a shared machine. Argument 0 evaluates with
// the rule cache but without a pass (every member looks at its rule file on disk); 1 runs the
// load as one pass (each rule file looked at once).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "calc/calc_context.h"
#include "calc/load_evaluation.h"
#include "calc/rule_cache.h"
#include "datafile/member_file.h"
#include "document/document.h"
#include "records/file_io.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

using bench::ExecutableDir;
using bench::SilentUi;

// Members of the two national rule files the build provides, ten areas each.
std::vector<MemberRecord> Members() {
  std::mt19937 rng(42);
  std::vector<MemberRecord> out;
  for (int i = 0; i < 5000; ++i) {
    MemberRecord m = MakeEmptyMember();
    SetFieldGbk(m.name, "KZ-" + std::to_string(i));
    SetFieldGbk(m.designGrade, "C30");
    m.areaCount = 10;
    m.standard = static_cast<int8_t>(i % 4 == 3 ? 1 : 5);
    m.pumped = static_cast<uint8_t>(i % 2);
    m.angle = static_cast<uint8_t>(i % 9);
    m.surface = static_cast<uint8_t>(i % 3);
    std::normal_distribution<double> reading(36.0 + i % 10, 2.5);
    for (int a = 0; a < 10; ++a) {
      for (int r = 0; r < kReadingsPerArea; ++r) {
        m.readings[a][r] = static_cast<uint8_t>(std::clamp(reading(rng), 10.0, 70.0));
      }
      m.areaCarbonation[a] = static_cast<int8_t>(a % 3 == 0 ? 2 + (i + a) % 10 : -1);
      m.coreStrength[a] = -1.0f;
    }
    out.push_back(m);
  }
  return out;
}

// Reads the whole file and writes it to a new file with fsync, as `cp` followed by sync.
void CopyWithFsync(const std::string& from, const std::string& to) {
  UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  std::vector<char> bytes(static_cast<std::size_t>(::lseek(in.get(), 0, SEEK_END)));
  ReadAt(in.get(), bytes.data(), bytes.size(), 0);
  UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!WriteAt(out.get(), bytes.data(), bytes.size(), 0) || ::fsync(out.get()) != 0) std::abort();
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_EvaluateWriteVsCopy(benchmark::State& state) {
  const bool pass = state.range(0) != 0;
  const std::string dir = std::filesystem::temp_directory_path().string() + "/korvane-pass-bench-" +
                          std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  const std::string project = dir + "/project.KVRA";
  if (!WriteMemberFile(project, StaffNames{}, ProjectInfo{}, Members()).ok()) std::abort();

  double copySeconds = 0.0;
  double pathSeconds = 0.0;
  SilentUi ui;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    CopyWithFsync(project, dir + "/copy.KVRA");
    copySeconds += Seconds(start);

    start = std::chrono::steady_clock::now();
    CalcContext ctx;
    ctx.appDir = ExecutableDir();
    ctx.cache = std::make_shared<RuleCache>();
    LoadHooks hooks;
    hooks.evaluate = EvaluateOnLoad(ctx);
    if (pass) hooks.rulePass = ctx.cache;
    Document doc;
    if (!doc.ReadMemberFile(project, false, ui, hooks) || !ctx.cache->passFailures().empty() ||
        !doc.WriteMemberFile(dir + "/evaluated.KVRA").ok()) {
      state.SkipWithError("load, rules or save failed");
      break;
    }
    pathSeconds += Seconds(start);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["copy_ms"] = copySeconds * 1000.0 / n;
  state.counters["path_ms"] = pathSeconds * 1000.0 / n;
  state.counters["ratio"] = copySeconds > 0 ? pathSeconds / copySeconds : 0.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EvaluateWriteVsCopy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
