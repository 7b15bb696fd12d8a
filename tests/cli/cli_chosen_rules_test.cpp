// Printing and reporting need the rule files of the chosen members only: another member's
// missing file is no obstacle, a chosen member's is named with the member.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli/cli_process.h"
#include "document/document.h"
#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RunCli;
using test::TempDir;

constexpr const char* kMissingFile = "辽宁规程.CALC";

// Ten demonstration members; member 7 is under a standard whose rule file the application
// folder lacks (all other files of the build are there, and the report templates).
struct ProjectWithoutOneRuleFile {
  TempDir dir;
  std::string project = dir.file("P.KVRA");
  std::string app = dir.file("app");
  ProjectWithoutOneRuleFile() {
    EXPECT_EQ(RunCli({"demo", project, "--members", "10", "--seed", "2"}).exitCode, 0);
    Document doc = test::LoadEvaluatedInProcess(project);
    MemberRecord& m = doc.members().ElementAt(7);
    m.standard = 2;  // loads Info/辽宁规程.CALC
    EXPECT_TRUE(SetFieldUtf8(m.name, "缺规程梁"));
    EXPECT_TRUE(doc.WriteMemberFile(project));
    fs::create_directories(app + "/Info");
    for (const auto& entry : fs::directory_iterator(std::string(KORVANE_BIN_DIR) + "/Info")) {
      if (entry.path().filename() == kMissingFile) continue;
      fs::copy_file(entry.path(), app + "/Info/" + entry.path().filename().string());
    }
    fs::create_directory_symlink(std::string(KORVANE_BIN_DIR) + "/Report", app + "/Report");
  }
};

TEST(CliChosenRules, OnlyThePrintedOrReportedMembersNeedTheirRuleFiles) {
  ProjectWithoutOneRuleFile p;
  ASSERT_FALSE(fs::exists(p.app + "/Info/" + kMissingFile));
  ASSERT_TRUE(fs::exists(p.app + "/Info/全国旧版.CALC"));
  struct Case {
    std::vector<std::string> args;
    std::string output;
  };
  const auto pdf = p.dir.file("out.pdf");
  const auto docx = p.dir.file("out.docx");
  const Case cases[] = {
      {{"print", p.project, "--pdf", pdf}, pdf},
      {{"report", p.project, "--format", "2", "-o", docx}, docx},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    auto with = [&](const char* members) {
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--members", members, "--app-dir", p.app});
      return RunCli(args);
    };
    fs::remove(c.output);
    auto good = with("0,1");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    ASSERT_TRUE(fs::exists(c.output));
    EXPECT_GT(fs::file_size(c.output), 1000u);

    fs::remove(c.output);
    auto bad = with("7");
    EXPECT_EQ(bad.exitCode, 1) << bad.err;
    EXPECT_FALSE(fs::exists(c.output));
    EXPECT_NE(bad.err.find("member 7: 构件“缺规程梁”缺少规程文件 Info/辽宁规程.CALC"), std::string::npos)
        << bad.err;

    // Chosen with others, it is named alone.
    auto mixed = with("1,7");
    EXPECT_EQ(mixed.exitCode, 1) << mixed.err;
    EXPECT_EQ(mixed.err.find("member 1:"), std::string::npos) << mixed.err;
    EXPECT_NE(mixed.err.find("member 7:"), std::string::npos) << mixed.err;
  }
}

}  // namespace
}  // namespace korvane
