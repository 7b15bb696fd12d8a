// Rule files are looked up in the data folder's Info/ first, then in the application
// folder's; the cache keys on the file actually read.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "calc/rule_loader.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingContext;
using test::TempDir;

// The linear test rules with every strength raised by `offset` MPa, so two files give
// distinguishable results.
std::unique_ptr<RuleTables> ShiftedRules(float offset) {
  auto t = test::LinearConversionRules();
  for (int row = 1; row <= t->conversion.lastRow; ++row) {
    for (int c = 1; c < t->conversion.columns; ++c) t->conversion.cell(row, c) += offset;
  }
  return t;
}

class RuleFoldersTest : public ::testing::Test {
 protected:
  RuleFoldersTest() : rc(app.path().string()) {
    rc.ctx.dataDir = data.path().string() + "/";
  }
  std::string AppFile(const std::string& name) const { return app.file("Info/" + name); }
  std::string DataFile(const std::string& name) const { return data.file("Info/" + name); }
  // Area strength of a one-area member of 专用规程 at R = 30.0, depth 0.
  float Strength() {
    MemberRecord m = test::MemberWithRebounds(9, {300});
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    return m.areaStrength[0];
  }

  TempDir app;
  TempDir data;
  RecordingContext rc;
};

TEST_F(RuleFoldersTest, TheDataFoldersFileWinsOverTheApplicationsFile) {
  test::WriteRules(app.path().string(), "专用规程.CALC", *ShiftedRules(0.0f));
  test::WriteRules(data.path().string(), "专用规程.CALC", *ShiftedRules(5.0f));
  EXPECT_EQ(RuleFilePath(rc.ctx, 9, 0, 0), DataFile("专用规程.CALC"));
  EXPECT_FLOAT_EQ(Strength(), 35.0f);
  EXPECT_TRUE(rc.statuses->empty());
}

TEST_F(RuleFoldersTest, TheApplicationsFileServesWhenTheUserHasNone) {
  test::WriteRules(app.path().string(), "专用规程.CALC", *ShiftedRules(0.0f));
  std::filesystem::create_directories(data.file("Info"));
  EXPECT_EQ(RuleFilePath(rc.ctx, 9, 0, 0), AppFile("专用规程.CALC"));
  EXPECT_FLOAT_EQ(Strength(), 30.0f);
  // Neither folder has it: the message names the application folder's path.
  MemberRecord m = test::MemberWithRebounds(2, {300});
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  ASSERT_EQ(rc.statuses->size(), 1u);
  EXPECT_NE(rc.statuses->front().find(AppFile("辽宁规程.CALC")), std::string::npos);
}

TEST_F(RuleFoldersTest, ADamagedUserFileIsReportedNotPassedOver) {
  test::WriteRules(app.path().string(), "专用规程.CALC", *ShiftedRules(0.0f));
  std::filesystem::create_directories(data.file("Info"));
  test::WriteBytes(DataFile("专用规程.CALC"), std::vector<char>(200, '\x7f'));
  EXPECT_LT(Strength(), 0.0f);  // not evaluated: no strength at all
  ASSERT_EQ(rc.statuses->size(), 1u);
  const std::string& status = rc.statuses->front();
  EXPECT_NE(status.find("读取规程文件:" + DataFile("专用规程.CALC") + "错误："), std::string::npos)
      << status;
}

TEST_F(RuleFoldersTest, OneFolderWhenTheDataFolderIsTheApplicationFolder) {
  rc.ctx.dataDir = rc.ctx.appDir;
  EXPECT_EQ(RuleFileFolders(rc.ctx), std::vector<std::string>{rc.ctx.appDir});
  rc.ctx.dataDir.clear();
  EXPECT_EQ(RuleFileFolders(rc.ctx), std::vector<std::string>{rc.ctx.appDir});
  rc.ctx.dataDir = data.path().string();  // without the trailing slash
  EXPECT_EQ(RuleFileFolders(rc.ctx),
            (std::vector<std::string>{data.path().string() + "/", rc.ctx.appDir}));
}

TEST_F(RuleFoldersTest, TheCacheKeysOnTheFileRead) {
  rc.ctx.cache = std::make_shared<RuleCache>();
  test::WriteRules(app.path().string(), "专用规程.CALC", *ShiftedRules(0.0f));
  EXPECT_FLOAT_EQ(Strength(), 30.0f);
  // The user brings a file: the next evaluation reads it, not the cached installed tables.
  test::WriteRules(data.path().string(), "专用规程.CALC", *ShiftedRules(5.0f));
  EXPECT_FLOAT_EQ(Strength(), 35.0f);
  std::filesystem::remove(DataFile("专用规程.CALC"));
  EXPECT_FLOAT_EQ(Strength(), 30.0f);
  // Within a pass each name is looked up and opened once, wherever it was found.
  const int opensBefore = rc.ctx.cache->opens();
  {
    RulePass pass(rc.ctx.cache);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(Strength(), 30.0f);
  }
  EXPECT_EQ(rc.ctx.cache->opens(), opensBefore + 1);
  EXPECT_TRUE(rc.statuses->empty());
}

}  // namespace
}  // namespace korvane
