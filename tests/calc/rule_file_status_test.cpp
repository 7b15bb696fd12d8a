// The status table of every standard and its rule files, for folders with some files
// missing, some damaged, some in the user's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/calc_test_support.h"
#include "calc/rule_file_status.h"
#include "calc/standards_catalogue.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

// Returns a pointer into s.files, or null when no file has that name. The pointer stays valid only
// while the list is not changed.
const RuleFileStatus* FileOf(const StandardStatus& s, const std::string& name) {
  for (const RuleFileStatus& f : s.files) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

class RuleFileStatusTest : public ::testing::Test {
 protected:
  // The installed folder gets 全国旧版 and 专用规程, and the data folder gets 北京规程1. The list is built
  // once, after every file is written, so each test reads the same snapshot.
  void SetUp() override {
    ctx.appDir = app.path().string() + "/";
    ctx.dataDir = data.path().string() + "/";
    auto rules = test::LinearConversionRules();
    test::WriteRules(app.path().string(), "全国旧版.CALC", *rules);
    test::WriteRules(app.path().string(), "专用规程.CALC", *rules);
    test::WriteRules(data.path().string(), "北京规程1.CALC", *rules);
    // A user copy of 专用规程 that is damaged hides the good installed one.
    test::WriteBytes(data.file("Info/专用规程.CALC"), std::vector<char>(50, 0));
    // 300 bytes of 0xff make a file long enough to hold table headers with impossible counts. It
    // must be reported as Damaged, not as Missing.
    test::WriteBytes(app.file("Info/辽宁规程.CALC"), std::vector<char>(300, '\xff'));
    list = ListStandardStatus(ctx);
  }
  TempDir app;
  TempDir data;
  CalcContext ctx;
  std::vector<StandardStatus> list;
};

TEST_F(RuleFileStatusTest, EachFileIsPresentMissingOrDamagedWithItsFolder) {
  ASSERT_EQ(list.size(), static_cast<std::size_t>(kStandardCount));
  // One expected row per file: the standard's index, the file's relative name, its state, which
  // folder it was found in, and the label of the cases that use it.
  struct Case {
    int standard;
    const char* file;
    RuleFileState state;
    bool inDataFolder;
    const char* usedBy;
  };
  // Standard 5 uses one file per pumped flag. Standard 0 uses one file per surface digit, 0 to 2.
  // Standard 1 shares 全国旧版 with standard 5 without a label.
  const Case cases[] = {
      {5, "Info/全国旧版.CALC", RuleFileState::Present, false, "非泵送"},
      {5, "Info/全国新版.CALC", RuleFileState::Missing, false, "泵送"},
      {1, "Info/全国旧版.CALC", RuleFileState::Present, false, ""},
      {0, "Info/北京规程0.CALC", RuleFileState::Missing, false, "侧面"},
      {0, "Info/北京规程1.CALC", RuleFileState::Present, true, "表面"},
      {0, "Info/北京规程2.CALC", RuleFileState::Missing, false, "底面"},
      {9, "Info/专用规程.CALC", RuleFileState::Damaged, true, ""},
      {2, "Info/辽宁规程.CALC", RuleFileState::Damaged, false, ""},
      {13, "Info/福建卵石.CALC", RuleFileState::Missing, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const RuleFileStatus* f = FileOf(list[c.standard], c.file);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->state, c.state);
    EXPECT_EQ(f->inDataFolder, c.inDataFolder);
    EXPECT_EQ(f->usedBy, c.usedBy);
    // The path joins the folder where the file was found with the relative name. A missing file is
    // reported under the application folder.
    EXPECT_EQ(f->path, (c.inDataFolder ? ctx.dataDir : ctx.appDir) + c.file);
    // A reason is given exactly for damaged files.
    EXPECT_EQ(f->reason.empty(), c.state != RuleFileState::Damaged) << f->reason;
  }
  EXPECT_EQ(list[9].files.size(), 1u);
  EXPECT_EQ(list[0].files.size(), 3u);
  EXPECT_EQ(list[13].files.size(), 1u);  // the pumped flag is cleared: one file only
  // 50 bytes end inside the 110-byte name area, so the reason is an incomplete file rather than a
  // capacity excess.
  EXPECT_NE(FileOf(list[9], "Info/专用规程.CALC")->reason.find("文件不完整"),
            std::string::npos);
  // Ready requires every listed file to be present. Standard 5 lacks its pumped file, and standard
  // 9's only file is the damaged user copy.
  EXPECT_TRUE(list[1].Ready());
  EXPECT_FALSE(list[5].Ready());
  EXPECT_FALSE(list[9].Ready());
}

// Each conversion is described either as its formula with the decimals kept or as the file's
// table, together with the depth cap.
TEST_F(RuleFileStatusTest, ConversionsAreWrittenAsFormulasOrTables) {
  const StandardStatus& national = list[5];
  EXPECT_EQ(national.shortName, "全国规程");
  EXPECT_EQ(national.number, "JGJ/T23-2011");
  EXPECT_DOUBLE_EQ(national.depthCap, 6.0);
  ASSERT_EQ(national.conversions.size(), 3u);
  EXPECT_EQ(national.conversions[0].usedBy, "非泵送");
  EXPECT_EQ(national.conversions[0].text, "规程文件换算表，碳化深度上限 6 mm");
  EXPECT_EQ(national.conversions[1].usedBy, "泵送");
  EXPECT_EQ(national.conversions[1].text,
            "f = 0.034488·R^1.94·10^(-0.0173·d)，保留 1 位小数，碳化深度上限 6 mm");
  EXPECT_EQ(national.conversions[2].usedBy, "查表");
  // 河北: one curve for the pumped side surface, another for the other pumped surfaces.
  const StandardStatus& hebei = list[28];
  ASSERT_EQ(hebei.conversions.size(), 3u);
  EXPECT_EQ(hebei.conversions[0].usedBy, "非泵送");
  EXPECT_EQ(hebei.conversions[1].usedBy, "泵送·侧面");
  EXPECT_EQ(hebei.conversions[2].usedBy, "泵送·表面、泵送·底面");
  EXPECT_EQ(list[16].rangeHigh, 40.0);
  // Standard 10 has no conversion, and its first entry says the strength is 0.
  EXPECT_EQ(list[10].conversions.size(), 2u);
  EXPECT_EQ(list[10].conversions[0].text, "无换算（强度为 0）");
}

}  // namespace
}  // namespace korvane
