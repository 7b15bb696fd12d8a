// The member data file loader followed by the evaluation every load runs, with the national
// rule files of the build.
#include <cstring>

#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "datafile/member_file.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CalcContext ctx = fuzz::BuiltRulesContext();
  const std::string path = fuzz::WriteInput("p.KVRA", data, size);
  auto content = ReadMemberFileContent(path);
  if (!content) return 0;
  RulePass pass(ctx.cache);
  int evaluated = 0;
  for (MemberRecord& m : content->members) {
    if (++evaluated > 8) break;  // a few members show every path; keeps runs fast
    for (int request : {kUseStoredCorrection, kDeriveCorrection, kCorrectionOnlyWithSixCores}) {
      MemberRecord copy = m;
      EvaluateMember(copy, request, ctx);
    }
  }
  return 0;
}
