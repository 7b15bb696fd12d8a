// Speed of the strength calculation: one member, and a whole project loaded (every member
// evaluated) and saved. The rule files are the development files in Info/ beside this
// executable. Argument 0 runs without, 1 with the rule-file cache.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "calc/load_evaluation.h"
#include "calc/rule_cache.h"
#include "datafile/member_file.h"
#include "document/document.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"

namespace korvane {
namespace {

using bench::ExecutableDir;
using bench::SilentUi;

// Argument 0 leaves ctx.cache empty, so nothing is cached; 1 gives each benchmark run a fresh
// RuleCache. appDir ends with a slash because rule file paths are built onto it.
CalcContext MakeContext(bool cached) {
  CalcContext ctx;
  ctx.appDir = ExecutableDir();
  if (cached) ctx.cache = std::make_shared<RuleCache>();
  return ctx;
}

// A realistic member: readings with natural spread, some carbonation, national standard.
MemberRecord MakeMember(std::mt19937& rng, int areas, int variant) {
  MemberRecord m = MakeEmptyMember();
  SetFieldGbk(m.name, "KL-" + std::to_string(variant));
  SetFieldGbk(m.designGrade, "C30");
  m.areaCount = static_cast<uint8_t>(areas);
  // Variants 3, 10, 17 and so on (variant % 7 == 3) get standard 27; every other member gets 5.
  m.standard = static_cast<int8_t>(variant % 7 == 3 ? 27 : 5);
  m.pumped = static_cast<uint8_t>(variant % 2);
  m.tableLookup = static_cast<int8_t>(variant % 5 == 0);
  // Multiples of three take angle 4; the rest take variant % 9, so variant 7 gets 7 and variant 9
  // gets 4.
  m.angle = static_cast<uint8_t>(variant % 3 == 0 ? 4 : variant % 9);
  m.surface = static_cast<uint8_t>(variant % 3);
  std::normal_distribution<double> reading(36.0 + variant % 10, 2.5);
  for (int a = 0; a < areas; ++a) {
    for (int r = 0; r < kReadingsPerArea; ++r) {
      // Clamping to 10..70 before the cast keeps each reading inside uint8_t.
      m.readings[a][r] = static_cast<uint8_t>(std::clamp(reading(rng), 10.0, 70.0));
    }
    // Areas 0, 3, 6 and 9 get a depth of 2..11; for variant 1, area 3 this is 2 + 4 % 10 = 6. The
    // other areas hold -1.
    m.areaCarbonation[a] = static_cast<int8_t>(a % 3 == 0 ? 2 + (variant + a) % 10 : -1);
    m.coreStrength[a] = -1.0f;
  }
  return m;
}

void BM_EvaluateTenAreaMember(benchmark::State& state) {
  CalcContext ctx = MakeContext(state.range(0) != 0);
  std::mt19937 rng(7);
  const MemberRecord original = MakeMember(rng, 10, 1);
  for (auto _ : state) {
    // EvaluateMember writes its results into the record, so each iteration starts again from a
    // copy of the same readings.
    MemberRecord m = original;
    EvaluateMember(m, kUseStoredCorrection, ctx);
    benchmark::DoNotOptimize(m.estimatedStrength);
  }
}
BENCHMARK(BM_EvaluateTenAreaMember)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A 5,000-member project file in a temporary folder, written once per process and removed
// at exit.
class ProjectFixture {
 public:
  // The process id in the folder name keeps benchmark processes running at the same time from
  // sharing one file.
  ProjectFixture()
      : dir_(std::filesystem::temp_directory_path().string() + "/korvane-bench-" +
             std::to_string(::getpid())) {
    std::filesystem::create_directories(dir_);
    std::mt19937 rng(42);
    std::vector<MemberRecord> members;
    // Area counts cycle through 5..20 with i % 16: member 0 has 5 areas, member 15 has 20 and
    // member 16 has 5 again.
    for (int i = 0; i < 5000; ++i) members.push_back(MakeMember(rng, 5 + i % 16, i));
    file_ = dir_ + "/project.KVRA";
    // Both load benchmarks need this file, so a failed write stops the process.
    if (!WriteMemberFile(file_, StaffNames{}, ProjectInfo{}, members).ok()) std::abort();
  }
  ~ProjectFixture() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& file() const { return file_; }

 private:
  std::string dir_;
  std::string file_;
};

const std::string& ProjectFile() {
  // This function-local static builds the file on first use only. Its destructor runs at process
  // exit and removes the folder.
  static const ProjectFixture fixture;
  return fixture.file();
}

void BM_LoadEvaluate5000(benchmark::State& state) {
  CalcContext ctx = MakeContext(state.range(0) != 0);
  SilentUi ui;
  const std::string& file = ProjectFile();
  for (auto _ : state) {
    Document doc;
    // The cache pointer goes into the load hooks as well. With argument 0 that pointer is null.
    if (!doc.ReadMemberFile(file, false, ui, LoadHooks{EvaluateOnLoad(ctx), nullptr, ctx.cache})) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(doc.members().GetSize());
  }
  // Counting 5,000 items per iteration lets the report show members per second.
  state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadEvaluate5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadEvaluateSave5000(benchmark::State& state) {
  CalcContext ctx = MakeContext(state.range(0) != 0);
  SilentUi ui;
  const std::string& file = ProjectFile();
  // Every iteration overwrites this output. It sits beside the input and is deleted once after the
  // loop.
  const std::string out = file + ".out.KVRA";
  for (auto _ : state) {
    Document doc;
    if (!doc.ReadMemberFile(file, false, ui, LoadHooks{EvaluateOnLoad(ctx), nullptr, ctx.cache}) ||
        !doc.WriteMemberFile(out).ok()) {
      state.SkipWithError("load or save failed");
      break;
    }
  }
  std::remove(out.c_str());
}
BENCHMARK(BM_LoadEvaluateSave5000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
