/*
 * Drives the command-line tool through RunCli and checks what it prints and writes. info must list
 * every project field in dialog order, the first staff slot and one table line per member, and
 * demo must be reproducible from its seed. Errors split into exit code 1 with a one-line message
 * for failures on files, and 2 for usage. rules build must write tables that ReadRuleFile reads
 * back and that rules dump shows as text or JSON, and it must refuse a bad table without writing
 * anything.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/rule_file_reader.h"
#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "records/project_fields.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// Counts newline characters, which equals the number of lines when every line ends in one.
int CountLines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(CliInfo, PrintsProjectPersonnelAndOneLinePerMember) {
  TempDir dir;
  auto demo = RunCli({"demo", dir.file("d.KVRA"), "--members", "7", "--seed", "3"});
  ASSERT_EQ(demo.exitCode, 0) << demo.err;
  auto content = ReadMemberFileContent(dir.file("d.KVRA"));
  ASSERT_TRUE(content.ok());
  ASSERT_EQ(content->members.size(), 7u);

  auto info = RunCli({"info", dir.file("d.KVRA")});
  ASSERT_EQ(info.exitCode, 0) << info.err;
  // Every project field, in the project dialog's order.
  std::size_t at = info.out.find("[工程信息]\n");
  ASSERT_NE(at, std::string::npos);
  for (const ProjectField& f : ProjectFields()) {
    const std::string line = std::string(f.label) + ": " +
                             GbkToUtf8Lossy(ProjectFieldText(content->project, f)) + "\n";
    const std::size_t found = info.out.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_NE(info.out.find("检测人1: " + GbkToUtf8Lossy(FieldText(content->staff.slot[0]))),
            std::string::npos);
  for (const auto& m : content->members) {
    EXPECT_NE(info.out.find("\t" + FieldUtf8(m.name) + "\t"), std::string::npos);
  }
  auto table = info.out.substr(info.out.find("[构件]"));
  // From the [构件] heading to the end there are two lines besides one per member, 9 in all for 7
  // members.
  EXPECT_EQ(CountLines(table), 2 + 7);
}

TEST(CliDemo, SameSeedSameFileOtherSeedOtherReadings) {
  TempDir dir;
  // --seed 5 and --seed=5 must parse alike and give byte-identical files, while seed 6 must change
  // the bytes.
  ASSERT_EQ(RunCli({"demo", dir.file("a.KVRA"), "--seed", "5"}).exitCode, 0);
  ASSERT_EQ(RunCli({"demo", dir.file("b.KVRA"), "--seed=5"}).exitCode, 0);
  ASSERT_EQ(RunCli({"demo", dir.file("c.KVRA"), "--seed", "6"}).exitCode, 0);
  EXPECT_EQ(test::ReadBytes(dir.file("a.KVRA")), test::ReadBytes(dir.file("b.KVRA")));
  EXPECT_NE(test::ReadBytes(dir.file("a.KVRA")), test::ReadBytes(dir.file("c.KVRA")));
  auto content = ReadMemberFileContent(dir.file("a.KVRA"));
  ASSERT_TRUE(content.ok());
  // With no --members, demo writes 12 members.
  EXPECT_EQ(content->members.size(), 12u);
  int withCores = 0;
  int kinds = 0;
  for (const auto& m : content->members) {
    bool cores = false;
    for (int a = 0; a < m.areaCount; ++a) cores |= m.coreStrength[a] > 0;
    withCores += cores;
    // Each kind sets one bit, so 0b1111 needs kinds 0 to 3 all present among the members.
    kinds |= 1 << m.kind;
  }
  EXPECT_GT(withCores, 0);
  EXPECT_EQ(kinds, 0b1111);  // beams, columns, walls and slabs
}

// Exit code 1 covers files that are missing, short or unwritable, and a missing rule file. Exit
// code 2 covers usage: missing arguments, unknown commands or options, bad numbers and a missing
// required option.
TEST(CliErrors, BadInputAndUsageExitCodes) {
  TempDir dir;
  test::WriteBytes(dir.file("short.KVRA"), "MOLB", 4);
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string errPart;
  } cases[] = {
      {{"info", dir.file("missing.KVRA")}, 1, dir.file("missing.KVRA") + ": 读取文件错误，文件不存在"},
      {{"info", dir.file("short.KVRA")}, 1, dir.file("short.KVRA") + ": 读取文件错误。"},
      {{"info"}, 2, "usage"},
      {{}, 2, "usage"},
      {{"frobnicate"}, 2, "unknown command"},
      {{"demo", dir.file("x.KVRA"), "--members", "abc"}, 2, "not a whole number"},
      {{"demo", dir.file("x.KVRA"), "--members", "0"}, 2, "outside"},
      {{"demo", dir.file("x.KVRA"), "--colour"}, 2, "unknown option --colour"},
      {{"demo", dir.file("no-such-dir/x.KVRA")}, 1, "no-such-dir/x.KVRA: "},
      {{"rules", "dump", dir.file("missing.CALC")}, 1, "missing.CALC"},
      {{"rules", "build", "--name", "x"}, 2, "required"},
  };
  for (const auto& c : cases) {
    auto run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
    // Runtime failures must fit on one line of stderr.
    if (c.exitCode == 1) {
      EXPECT_EQ(CountLines(run.err), 1) << run.err;
    }
  }
  // None of the refused demo runs may have created the file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.KVRA")));
  // --help after each command prints usage to stdout and exits 0.
  for (const char* cmd : {"info", "demo", "rules"}) {
    auto help = RunCli({cmd, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: korvane-cli"), std::string::npos);
  }
}

TEST(CliRules, BuildWritesTablesTheLoaderReadsBack) {
  TempDir dir;
  test::WriteBytes(dir.file("t1.csv"), std::string("R,0.0,0.5,1.0\n20.0,10.3,10.1,10.0\n20.2,10.5,10.3,10.2\n20.4,10.7,10.5,10.4\n").c_str(), 0);
  std::string t1 = "R,0.0,0.5,1.0\n20.0,10.3,10.1,10.0\n20.2,10.5,10.3,10.2\n20.4,10.7,10.5,10.4\n";
  std::string t3 = "Rm,侧面,表面,底面\n20,0,2.5,-3.0\n25,0,2.0,-2.5\n30,0,1.5,-2.0\n";
  test::WriteBytes(dir.file("t1.csv"), t1.data(), t1.size());
  test::WriteBytes(dir.file("t3.csv"), t3.data(), t3.size());
  auto built = RunCli({"rules", "build", "--name", "试验曲线", "--conversion", dir.file("t1.csv"),
                       "--surface", dir.file("t3.csv"), "-o", dir.file("own.CALC")});
  ASSERT_EQ(built.exitCode, 0) << built.err;

  auto tables = std::make_unique<RuleTables>();
  ASSERT_TRUE(ReadRuleFile(dir.file("own.CALC"), *tables).ok());
  // The header row is row 0. columns counts the R column plus three, lastRow 3 is the last of
  // three data rows, cell(0, 2) is the header 0.5, and cell(2, 0) is the key 20.2 of the second
  // data row.
  EXPECT_EQ(tables->conversion.columns, 4);
  EXPECT_EQ(tables->conversion.lastRow, 3);
  EXPECT_FLOAT_EQ(tables->conversion.cell(0, 2), 0.5f);
  EXPECT_FLOAT_EQ(tables->conversion.cell(2, 0), 20.2f);
  EXPECT_FLOAT_EQ(tables->conversion.cell(3, 3), 10.4f);
  // The surface table has the same layout: cell(3, 3) is the last value of its third data row,
  // -2.0.
  EXPECT_FLOAT_EQ(tables->surface.cell(3, 3), -2.0f);
  // No angle table was given, so it has no data rows.
  EXPECT_EQ(tables->angle.lastRow, 0);

  auto dump = RunCli({"rules", "dump", dir.file("own.CALC")});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("名称: 试验曲线"), std::string::npos);
  EXPECT_NE(dump.out.find("  20.2\t10.5\t10.3\t10.2\n"), std::string::npos) << dump.out;
  auto json = RunCli({"rules", "dump", dir.file("own.CALC"), "--json"});
  ASSERT_EQ(json.exitCode, 0);
  EXPECT_NE(json.out.find("\"name\":\"试验曲线\""), std::string::npos);
  EXPECT_NE(json.out.find("[20.4,10.7,10.5,10.4]"), std::string::npos) << json.out;
}

TEST(CliRules, BadTableIsRefusedWithItsPlaceAndNothingWritten) {
  TempDir dir;
  // The second data row's key 19.8 is below 20.0, and the error must name both that row and the
  // file.
  std::string t1 = "R,0.0,0.5\n20.0,10.3,10.1\n19.8,10.5,10.3\n";  // keys decrease
  test::WriteBytes(dir.file("t1.csv"), t1.data(), t1.size());
  auto run = RunCli({"rules", "build", "--name", "x", "--conversion", dir.file("t1.csv"), "-o",
                     dir.file("x.CALC")});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("t1.csv"), std::string::npos);
  EXPECT_NE(run.err.find("row 2"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("x.CALC")));

  // An eight-character name is refused, and the error cites the limit 15.
  auto longName = RunCli({"rules", "build", "--name", "一二三四五六七八", "--conversion",
                          dir.file("t1.csv"), "-o", dir.file("x.CALC")});
  EXPECT_EQ(longName.exitCode, 1);
  EXPECT_NE(longName.err.find("15"), std::string::npos);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

TEST(CliRules, DumpOfShippedFilesShowsTheNationalTables) {
  auto run = test::RunCli({"rules", "dump", std::string(KORVANE_BIN_DIR) + "/Info/全国旧版.CALC", "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Appendix A: row R = 30.0 is data row 51, R = 50.0 row 151; a blank above 60 is 61.1.
  EXPECT_NE(run.out.find("[30,23.3,22.6,21.9,21,20,19.3,18.6,17.9,17.4,16.8,16.4,15.4,14.7]"),
            std::string::npos);
  EXPECT_NE(run.out.find("[50,61.1,61.1,59.9,56.7,53.4,51.4,49.5,48.2,46.9,44.3,42.3,40.4,39.1]"),
            std::string::npos);
  // The shipped national conversion table has 14 columns and data rows up to 201.
  EXPECT_NE(run.out.find("\"conversion\":{\"columns\":14,\"lastRow\":201"), std::string::npos);

  auto pumped = test::RunCli({"rules", "dump", std::string(KORVANE_BIN_DIR) + "/Info/全国新版.CALC"});
  ASSERT_EQ(pumped.exitCode, 0) << pumped.err;
  // The text dump heads the conversion table with its column count and row range.
  EXPECT_NE(pumped.out.find("名称: 全国新版\nT1 conversion: 14 columns, rows 0..172\n"), std::string::npos);
  // Appendix B, R = 30.0.
  EXPECT_NE(pumped.out.find("  30\t25.3\t24.8\t24.3\t23.8\t23.4\t22.9\t22.5\t22\t21.6\t21.2\t20.7\t20.3\t19.9\n"),
            std::string::npos);
}

}  // namespace
}  // namespace korvane
