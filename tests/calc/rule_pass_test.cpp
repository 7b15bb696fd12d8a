// A pass over many members looks at each rule file once and reports a missing one once;
// outside a pass every evaluation looks at the file again.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingContext;
using test::TempDir;

// Standards 9 (专用规程), 5 not pumped and 1 (both 全国旧版, under two names), 5 pumped
// (全国新版) and 2 (辽宁规程, missing), many times over.
std::vector<MemberRecord> ProjectMembers() {
  std::vector<MemberRecord> out;
  const int standards[] = {9, 5, 1, 5, 2};
  for (int i = 0; i < 200; ++i) {
    std::vector<long> rm;
    for (int a = 0; a < 10; ++a) rm.push_back(220 + (i * 31 + a * 17) % 300);
    MemberRecord m = test::MemberWithRebounds(standards[i % 5], rm, (i * 3) % 24);
    m.pumped = i % 5 == 3 ? 1 : 0;
    out.push_back(m);
  }
  return out;
}

class RulePassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto rules = test::LinearConversionRules();
    for (const char* f : {"专用规程.CALC", "全国旧版.CALC", "全国新版.CALC"}) {
      test::WriteRules(dir.path().string(), f, *rules);
    }
  }
  TempDir dir;
};

TEST_F(RulePassTest, EachFileIsOpenedOnceAndAMissingFileReportedOnce) {
  RecordingContext plain(dir.path().string());
  RecordingContext cached(dir.path().string());
  cached.ctx.cache = std::make_shared<RuleCache>();
  auto members = ProjectMembers();
  auto reference = members;
  {
    RulePass pass(cached.ctx.cache);
    for (auto& m : members) EvaluateMember(m, kUseStoredCorrection, cached.ctx);
  }
  for (auto& m : reference) EvaluateMember(m, kUseStoredCorrection, plain.ctx);

  EXPECT_EQ(cached.ctx.cache->opens(), 4);  // 专用规程, 全国旧版, 全国新版, 辽宁规程
  ASSERT_EQ(cached.statuses->size(), 1u);
  EXPECT_NE(cached.statuses->front().find("辽宁规程.CALC"), std::string::npos);
  ASSERT_EQ(cached.ctx.cache->passFailures().size(), 1u);
  // Identical results with the pass as without any cache (where every member reports).
  EXPECT_EQ(plain.statuses->size(), 40u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    EXPECT_EQ(std::memcmp(&members[i], &reference[i], sizeof(MemberRecord)), 0) << i;
  }

  // A second pass looks again, once per file, and reports again.
  {
    RulePass pass(cached.ctx.cache);
    for (auto& m : members) EvaluateMember(m, kUseStoredCorrection, cached.ctx);
  }
  EXPECT_EQ(cached.ctx.cache->opens(), 8);
  EXPECT_EQ(cached.statuses->size(), 2u);
}

TEST_F(RulePassTest, OutsideAPassAnEditSeesAFileChangedSinceThePass) {
  RecordingContext rc(dir.path().string());
  rc.ctx.cache = std::make_shared<RuleCache>();
  MemberRecord m = test::MemberWithRebounds(9, {300, 320, 340});
  {
    RulePass pass(rc.ctx.cache);
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  }
  EXPECT_EQ(rc.ctx.cache->opens(), 1);
  const float before = m.convertedStrength[0];

  // The file is replaced by one whose strengths are 5 MPa higher.
  auto higher = test::LinearConversionRules();
  auto& t1 = higher->conversion;
  for (int r = 1; r <= t1.lastRow; ++r) {
    for (int c = 1; c < t1.columns; ++c) t1.cell(r, c) += 5.0f;
  }
  test::WriteRules(dir.path().string(), "专用规程.CALC", *higher);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(rc.ctx.cache->opens(), 2);
  EXPECT_FLOAT_EQ(m.convertedStrength[0], before + 5.0f);

  std::filesystem::remove(dir.path() / "Info" / "专用规程.CALC");
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(rc.statuses->size(), 2u);  // every edit outside a pass reports
}

}  // namespace
}  // namespace korvane
