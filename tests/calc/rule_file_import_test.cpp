// Importing a folder of rule files into the user's Info/: good, damaged, duplicate,
// differing and non-rule files.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/calc_test_support.h"
#include "calc/rule_file_import.h"
#include "calc/rule_file_writer.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::TempDir;

// Builds a rule-file image from the linear test rules, with the offset added to every conversion
// cell in rows 1 to lastRow and columns 1 onward. Row 0 and column 0 stay as they were. The same
// offset gives the same bytes and a different offset gives different bytes, which is how the
// import tells a file as the same or as differing.
std::vector<char> ImageOf(float offset) {
  auto t = test::LinearConversionRules();
  for (int row = 1; row <= t->conversion.lastRow; ++row) {
    for (int c = 1; c < t->conversion.columns; ++c) t->conversion.cell(row, c) += offset;
  }
  return RuleFileImage(*t);
}

class RuleFileImportTest : public ::testing::Test {
 protected:
  // The application folder's Info/ gets two installed files. The source folder gets one file of
  // each kind: new, identical, differing, damaged and lower-case, plus a text file and a folder.
  // No data-folder Info/ is made here, yet the first test lists it, so the import must create it.
  void SetUp() override {
    ctx.appDir = app.path().string() + "/";
    ctx.dataDir = data.path().string() + "/";
    std::filesystem::create_directories(app.file("Info"));
    test::WriteBytes(app.file("Info/全国旧版.CALC"), ImageOf(0.0f));    // installed
    test::WriteBytes(app.file("Info/专用规程.CALC"), ImageOf(0.0f));    // installed
    // The folder brought from an earlier installation.
    test::WriteBytes(src.file("辽宁规程.CALC"), ImageOf(1.0f));          // new
    test::WriteBytes(src.file("全国旧版.CALC"), ImageOf(0.0f));          // same as installed
    test::WriteBytes(src.file("专用规程.CALC"), ImageOf(2.0f));          // differs from installed
    // Its bytes at the table header give a column count of 'x', which is 120. That is far above
    // the 18 columns the loader tests show the first table cut to.
    test::WriteBytes(src.file("陕西规程.CALC"), std::vector<char>(120, 'x'));  // damaged
    test::WriteBytes(src.file("宁夏规程.calc"), ImageOf(3.0f));          // lower-case extension
    test::WriteBytes(src.file("readme.txt"), std::vector<char>(10, 'a'));
    // A folder whose name ends in .CALC is still not a rule file and must not be counted.
    std::filesystem::create_directories(src.file("sub.CALC"));
  }
  // Looks an item up by name. When the name is absent, it records a non-fatal failure and returns
  // the first item, so the remaining expectations still run.
  const ImportItem& Item(const std::vector<ImportItem>& items, const std::string& name) {
    for (const ImportItem& i : items) {
      if (i.fileName == name) return i;
    }
    ADD_FAILURE() << name << " not in the result";
    return items.front();
  }

  TempDir app, data, src;
  CalcContext ctx;
};

TEST_F(RuleFileImportTest, GoodFilesAreCopiedDamagedAndDifferingOnesAreNot) {
  std::vector<std::string> asked;
  // The callback is only consulted for a file that differs from a present one. Returning false
  // declines the replacement, which gives NotReplaced.
  auto items = ImportRuleFiles(src.path().string(), ctx, [&](const ImportItem& item) {
    asked.push_back(item.fileName);
    return false;
  });
  ASSERT_TRUE(items.ok()) << items.error();
  // The five items are 辽宁, 宁夏, 全国旧版, 专用 and 陕西.
  ASSERT_EQ(items->size(), 5u);  // readme.txt and the folder are not rule files
  EXPECT_EQ(Item(*items, "辽宁规程.CALC").outcome, ImportOutcome::Imported);
  // The lower-case .calc file is reported, and lands, under the upper-case extension.
  EXPECT_EQ(Item(*items, "宁夏规程.CALC").outcome, ImportOutcome::Imported);
  EXPECT_EQ(Item(*items, "全国旧版.CALC").outcome, ImportOutcome::SameAsPresent);
  EXPECT_EQ(Item(*items, "全国旧版.CALC").presentPath, app.file("Info/全国旧版.CALC"));
  EXPECT_EQ(Item(*items, "专用规程.CALC").outcome, ImportOutcome::NotReplaced);
  const ImportItem& damaged = Item(*items, "陕西规程.CALC");
  EXPECT_EQ(damaged.outcome, ImportOutcome::Damaged);
  EXPECT_NE(damaged.reason.find("超出其容量"), std::string::npos) << damaged.reason;
  EXPECT_EQ(asked, std::vector<std::string>{"专用规程.CALC"});

  // Only the new good files landed in the user's folder, byte for byte.
  std::vector<std::string> landed;
  for (const auto& e : std::filesystem::directory_iterator(data.file("Info"))) {
    landed.push_back(e.path().filename().string());
  }
  // Sorted because directory listing order is unspecified.
  std::sort(landed.begin(), landed.end());
  EXPECT_EQ(landed, (std::vector<std::string>{"宁夏规程.CALC", "辽宁规程.CALC"}));
  EXPECT_EQ(test::ReadBytes(data.file("Info/辽宁规程.CALC")), ImageOf(1.0f));
  EXPECT_EQ(test::ReadBytes(app.file("Info/专用规程.CALC")), ImageOf(0.0f));
}

TEST_F(RuleFileImportTest, AnAgreedReplacementGoesToTheUserFolder) {
  // Accepting every question turns the differing file into Replaced, and its bytes land in the
  // data folder.
  auto items = ImportRuleFiles(src.path().string(), ctx, [](const ImportItem&) { return true; });
  ASSERT_TRUE(items.ok());
  EXPECT_EQ(Item(*items, "专用规程.CALC").outcome, ImportOutcome::Replaced);
  EXPECT_EQ(test::ReadBytes(data.file("Info/专用规程.CALC")), ImageOf(2.0f));
  // The installed file is never written.
  EXPECT_EQ(test::ReadBytes(app.file("Info/专用规程.CALC")), ImageOf(0.0f));
  // A second import of the same folder finds everything in place.
  auto again = ImportRuleFiles(src.path().string(), ctx, [](const ImportItem&) { return true; });
  ASSERT_TRUE(again.ok());
  // After the replacement every good file matches a present copy. The damaged file stays Damaged
  // on each import, so it is skipped.
  for (const ImportItem& i : *again) {
    if (i.fileName == "陕西规程.CALC") continue;
    EXPECT_EQ(i.outcome, ImportOutcome::SameAsPresent) << i.fileName;
  }
}

TEST_F(RuleFileImportTest, AFolderThatCannotBeListedFails) {
  // A null callback is allowed here because the listing fails before any question could be asked.
  auto items = ImportRuleFiles(src.file("no-such-folder"), ctx, nullptr);
  EXPECT_FALSE(items.ok());
}

}  // namespace
}  // namespace korvane
