// Missing and damaged rule files: the command names each file once, exits 1 and writes
// nothing; crafted files from the field never crash it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// Counts newline characters, so a last line without one is not counted.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Searching again from one past each match counts overlapping matches: "aa" occurs twice in
  // "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CliRuleFailures, AMissingInfoFolderNamesEachFileOnceAndFails) {
  TempDir dir;
  // The demonstration project uses several standards; an empty application folder has none.
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "40", "--seed", "3"}).exitCode, 0);
  std::filesystem::create_directory(dir.file("emptyapp"));
  // Both commands must fail the same way: evaluate with an output file, batch over all members.
  for (const char* command : {"evaluate", "batch"}) {
    std::vector<std::string> args{command, dir.file("d.KVRA"), "--app-dir", dir.file("emptyapp")};
    if (std::string(command) == "evaluate") {
      args.insert(args.end(), {"--write", dir.file("out.KVRA")});
    } else {
      args.push_back("--all");
    }
    auto run = RunCli(args);
    EXPECT_EQ(run.exitCode, 1) << command << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Every line but the last names one rule file, each file once.
    const int fileLines = Count(run.err, "读取规程文件:");
    EXPECT_GE(fileLines, 1);
    // Exactly one line beyond the file lines, the closing one that says nothing was evaluated.
    EXPECT_EQ(Lines(run.err), fileLines + 1) << run.err;
    std::istringstream lines(run.err);
    std::string line;
    std::vector<std::string> seen;
    while (std::getline(lines, line)) {
      // A line already seen would mean a rule file was reported twice.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 0) << line;
      seen.push_back(line);
    }
    EXPECT_NE(run.err.find("nothing evaluated"), std::string::npos);
  }
  // Neither run may create the output, even though evaluate was asked to write it.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.KVRA")));
}

TEST(CliRuleFailures, CraftedRuleFilesFromTheFieldAreNamedAsDamaged) {
  const std::string root = std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/robustness/";
  struct Case {
    std::string project;
    std::string appDir;
    std::string file;
  } cases[] = {
      {"pumped-header/pumped3.KVRA", "pumped-header/app_b", "全国新版.CALC"},
      {"pumped-header/pumped3.KVRA", "pumped-header/app_nan", "全国新版.CALC"},
      {"liaoning-huge-step/liaoning3.KVRA", "liaoning-huge-step/app", "辽宁规程.CALC"},
      {"csv-huge-keys/special3.KVRA", "csv-huge-keys/app", "专用规程.CALC"},
  };
  // Each fixture pairs a project with an application folder whose named rule file is damaged; the
  // error names that file exactly once and no output appears.
  for (const auto& c : cases) {
    TempDir dir;
    auto run = RunCli({"evaluate", root + c.project, "--app-dir", root + c.appDir, "--write",
                       dir.file("out.KVRA")});
    EXPECT_EQ(run.exitCode, 1) << c.appDir << ": " << run.err;
    EXPECT_EQ(Count(run.err, c.file + "错误："), 1) << c.appDir << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.KVRA")));
  }
  // app_a holds only a damaged 全国旧版.CALC: the command fails cleanly, naming the files.
  auto run = RunCli({"evaluate", root + "pumped-header/pumped3.KVRA", "--app-dir",
                     root + "pumped-header/app_a", "--json"});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  // Asked for JSON, a failing run still prints nothing on stdout.
  EXPECT_TRUE(run.out.empty());
}

TEST(CliRuleFailures, RulesBuildRefusesHugeKeysNamingTheCell) {
  TempDir dir;
  const std::string csv =
      std::string(KORVANE_SOURCE_DIR) + "/tests/fixtures/robustness/csv-huge-keys/t1.csv";
  auto run = RunCli({"rules", "build", "--name", "x", "--conversion", csv, "-o", dir.file("x.CALC")});
  EXPECT_EQ(run.exitCode, 1) << run.err;
  EXPECT_NE(run.err.find("row 1 (line 2), column 0"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.CALC")));
}

}  // namespace
}  // namespace korvane
