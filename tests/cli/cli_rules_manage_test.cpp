// korvane-cli rules list, import and build --curve, run as a user runs them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// Ends in a slash so file names can be appended directly.
const std::string kBuiltInfo = std::string(KORVANE_BIN_DIR) + "/Info/";

class CliRulesManage : public ::testing::Test {
 protected:
  // The folder gets a good copy of the built 全国旧版.CALC and forty 'z' bytes under 辽宁规程.CALC, so
  // list sees a present, a damaged and several missing files.
  void SetUp() override {
    std::filesystem::create_directories(app.file("Info"));
    std::filesystem::copy_file(kBuiltInfo + "全国旧版.CALC", app.file("Info/全国旧版.CALC"));
    test::WriteBytes(app.file("Info/辽宁规程.CALC"), std::vector<char>(40, 'z'));
  }
  TempDir app;
};

TEST_F(CliRulesManage, ListShowsEachFilesState) {
  auto run = RunCli({"rules", "list", "--app-dir", app.path().string(), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto j = nlohmann::json::parse(run.out);
  ASSERT_EQ(j["standards"].size(), 29u);
  ASSERT_EQ(j["folders"].size(), 1u);  // a writable application folder is the user's too
  // The national standard needs two files; with the pumped one missing it is not ready even though
  // the other is present.
  const auto& national = j["standards"][5];
  EXPECT_EQ(national["name"], "全国规程");
  EXPECT_EQ(national["ready"], false);
  ASSERT_EQ(national["files"].size(), 2u);
  EXPECT_EQ(national["files"][0]["name"], "Info/全国旧版.CALC");
  EXPECT_EQ(national["files"][0]["state"], "present");
  EXPECT_EQ(national["files"][1]["state"], "missing");
  EXPECT_EQ(j["standards"][1]["ready"], true);
  // The 40 junk bytes make this file damaged, and list must give a non-empty reason for that.
  const auto& liaoning = j["standards"][2]["files"][0];
  EXPECT_EQ(liaoning["state"], "damaged");
  EXPECT_FALSE(liaoning["reason"].get<std::string>().empty());

  // Without --json the same states are given in Chinese, and the damaged line repeats the JSON
  // reason word for word.
  auto text = RunCli({"rules", "list", "--app-dir", app.path().string()});
  ASSERT_EQ(text.exitCode, 0);
  EXPECT_NE(text.out.find("Info/全国新版.CALC（泵送）: 缺少"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Info/全国旧版.CALC（非泵送）: 存在（应用程序文件夹）\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Info/辽宁规程.CALC: 损坏（应用程序文件夹）：" +
                          liaoning["reason"].get<std::string>() + "\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("f = 0.034488·R^1.94·10^(-0.0173·d)"), std::string::npos);
}

// The source holds an identical 全国新版.CALC, a 全国旧版.CALC that differs (a copy of the new one), a
// damaged file of ten 'q' bytes and a file that is not a rule file at all.
TEST_F(CliRulesManage, ImportRefusesToReplaceADifferentFileUnlessAsked) {
  TempDir src;
  std::filesystem::copy_file(kBuiltInfo + "全国新版.CALC", src.file("全国新版.CALC"));
  std::filesystem::copy_file(kBuiltInfo + "全国新版.CALC", src.file("全国旧版.CALC"));  // differs
  test::WriteBytes(src.file("陕西规程.CALC"), std::vector<char>(10, 'q'));
  test::WriteBytes(src.file("notes.txt"), std::vector<char>(10, 'n'));

  auto run = RunCli({"rules", "import", src.path().string(), "--app-dir", app.path().string()});
  // Exit 1 because some files were not imported, though the good one still was; the unrelated file
  // is not mentioned.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("全国新版.CALC: 已导入"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("全国旧版.CALC: 与现有文件不同，未替换"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("陕西规程.CALC: 损坏: "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("notes.txt"), std::string::npos);
  // The differing file stays as it was in the application folder.
  EXPECT_EQ(test::ReadBytes(app.file("Info/全国旧版.CALC")),
            test::ReadBytes(kBuiltInfo + "全国旧版.CALC"));

  // With --replace the differing file is overwritten and the one already imported is reported as
  // identical.
  auto replaced = RunCli({"rules", "import", src.path().string(), "--replace", "--app-dir",
                          app.path().string()});
  EXPECT_NE(replaced.out.find("全国旧版.CALC: 已替换"), std::string::npos) << replaced.out;
  EXPECT_NE(replaced.out.find("全国新版.CALC: 与现有文件相同"), std::string::npos) << replaced.out;
  EXPECT_EQ(test::ReadBytes(app.file("Info/全国旧版.CALC")),
            test::ReadBytes(kBuiltInfo + "全国新版.CALC"));
}

TEST_F(CliRulesManage, BuildFromACurveTakesTheNationalCorrections) {
  TempDir out;
  // The three numbers are a, b and c of f = a·R^b·10^(c·d); at R = 30.0 and d = 0, 0.034488 ×
  // 30^1.94 ≈ 0.034488 × 733.6 ≈ 25.3.
  auto run = RunCli({"rules", "build", "--name", "专用规程", "--curve", "0.034488,1.94,-0.0173",
                     "--decimals", "1", "--rebound", "20:60:0.2", "--depths", "0:6:0.5",
                     "--app-dir", app.path().string(), "-o", out.file("专用规程.CALC")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto dump = RunCli({"rules", "dump", out.file("专用规程.CALC"), "--json"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  auto j = nlohmann::json::parse(dump.out);
  // 20 to 60 in steps of 0.2 gives 201 values; with 30.0 at row 51, they run from row 1, as 20 +
  // 50 × 0.2 = 30.0.
  EXPECT_EQ(j["conversion"]["lastRow"], 201);
  EXPECT_EQ(j["conversion"]["cells"][51][0], 30.0);  // R = 30.0
  EXPECT_EQ(j["conversion"]["cells"][51][1], 25.3);  // as the national pumped table at 30.0, 0.0 mm
  auto national = RunCli({"rules", "dump", app.file("Info/全国旧版.CALC"), "--json"});
  auto n = nlohmann::json::parse(national.out);
  // A curve supplies only the conversion; angle and surface corrections are taken from the
  // national file.
  EXPECT_EQ(j["angle"], n["angle"]);
  EXPECT_EQ(j["surface"], n["surface"]);

  auto bad = RunCli({"rules", "build", "--name", "x", "--curve", "1,2", "--rebound", "20:60:0.2",
                     "--depths", "0:6:0.5", "-o", out.file("x.CALC")});
  // A curve of two numbers is a usage error (exit 2), and no file is written.
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--curve"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out.file("x.CALC")));
}

}  // namespace
}  // namespace korvane
