// The rule-file reader and its checks, the lookups on whatever the reader kept, and the
// evaluation of members through the file when it passed the checks.
#include <filesystem>
#include <optional>

#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "calc/rule_file_reader.h"
#include "calc/table_lookups.h"
#include "fuzz_support.h"
#include "records/file_io.h"

using namespace korvane;

namespace {

MemberRecord Member(int standard, int pumped, int areas, int quarter) {
  MemberRecord m{};
  m.standard = static_cast<int8_t>(standard);
  m.pumped = static_cast<uint8_t>(pumped);
  m.areaCount = static_cast<uint8_t>(areas);
  for (int a = 0; a < areas; ++a) {
    for (int i = 0; i < 16; ++i) m.readings[a][i] = static_cast<uint8_t>(18 + (a * 7 + i * 3) % 45);
    m.areaCarbonation[a] = static_cast<int8_t>((a * quarter) % 40);
  }
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string app = [] {
    std::filesystem::create_directories(fuzz::ScratchDir() + "/app/Info");
    return fuzz::ScratchDir() + "/app/";
  }();
  const std::string path = fuzz::WriteInput("input.CALC", data, size);

  RuleTables tables;
  std::optional<std::string> fault;
  {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const RuleFileShape shape = ReadRuleTables(fd.get(), tables);
    fault = FindRuleFileFault(tables, shape);
  }
  // The lookups must stay inside the tables even for what the checks refuse.
  for (double x : {-3.0, 0.0, 10.0, 25.3, 41.7, 60.0, 99.0, 1e9}) {
    for (double d : {-1.0, 0.0, 1.25, 6.0, 40.0}) {
      (void)LookupConversion(tables, x, d, 60.0);
      (void)LookupPumpedCorrection(tables, x, d, true);
    }
    for (int k = -1; k < 12; ++k) {
      (void)LookupAngleCorrection(tables, x, k);
      (void)LookupSurfaceCorrection(tables, x, k);
    }
  }
  if (fault) return 0;

  // A file the checks accept is evaluated through the loader as every standard that reads
  // these names would: 5 (pumped and not), 9 and 2.
  for (const char* name : {"全国旧版.CALC", "全国新版.CALC", "专用规程.CALC", "辽宁规程.CALC"}) {
    fuzz::WriteInput(std::string("app/Info/") + name, data, size);
  }
  CalcContext ctx;
  ctx.appDir = app;
  ctx.wait = [](int) {};
  for (auto [standard, pumped] : {std::pair{5, 0}, {5, 1}, {9, 0}, {2, 0}}) {
    MemberRecord m = Member(standard, pumped, 12, 3);
    EvaluateMember(m, kUseStoredCorrection, ctx);
  }
  return 0;
}
