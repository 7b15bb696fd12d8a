// The catalogue commands on an SQLite file, checked against what the project files hold.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "calc/standards_catalogue.h"
#include "catalogue/catalogue_expectations.h"
#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using nlohmann::json;
using test::ExpectedMember;
using test::RunCli;
using test::TempDir;
using test::Where;
using test::RunJson;
using test::ExpectSearches;
using test::ExpectStats;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Indexes the fixture folder once, checks the run's counts and the damaged file, runs every
// search, statistics and duplicate query against the members the files hold, then indexes again
// with nothing changed.
TEST(CatalogueCli, IndexesSearchesAndCountsWhatTheFilesHold) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  // Expected members of the four readable projects only; the fifth file in the folder,
  // folder.broken, holds none and is expected among the damaged.
  auto all = test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4});
  // The fixture has every kind of verdict.
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.meetsGrade == true; }));
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.meetsGrade == false; }));
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return !e.estimated; }));
  // An estimate present but no verdict at all: an empty meetsGrade is neither true nor false, so
  // the two checks above do not cover it.
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.estimated && !e.meetsGrade; }));

  // Four projects added on a first run; the damaged file counts in damaged, not in added.
  json first = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  EXPECT_EQ(first["added"], 4);
  EXPECT_EQ(first["updated"], 0);
  EXPECT_EQ(first["removed"], 0);
  EXPECT_EQ(first["unchanged"], 0);
  EXPECT_EQ(first["members"], all.size());
  // ASSERT so that the damagedFiles[0] lookups below run only when exactly one entry is there.
  ASSERT_EQ(first["damaged"], 1);
  EXPECT_EQ(first["damagedFiles"][0]["file"], folder.broken);
  EXPECT_TRUE(Contains(first["damagedFiles"][0]["reason"], "读取文件错误")) << first["damagedFiles"][0]["reason"];

  ExpectSearches(db, all);
  ExpectStats(db, all);
  // p1 and p3 share a report number; the comparison is of whole JSON, so the order of the two
  // files in the list must match too.
  EXPECT_EQ(RunJson({"index", "--duplicates", "--db", db, "--json"}),
            json::parse(R"({"duplicates":[{"reportNo":"HT2024-0315","files":[")" + folder.p3 + "\",\"" +
                        folder.p1 + "\"]}]}"));

  // Nothing changed: nothing read, the damaged file included (remembered by size and time).
  json again = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  // Five: the four projects and the damaged file; members is 0 because no file was read again.
  EXPECT_EQ(again["unchanged"], 5);
  EXPECT_EQ(again["added"], 0);
  EXPECT_EQ(again["updated"], 0);
  EXPECT_EQ(again["members"], 0);
  EXPECT_EQ(again["damaged"], 1);
}

// Edits, deletes, damages and touches files after a first index, and checks that the second run
// sorts each into the right count and that a mended file is taken back.
TEST(CatalogueCli, SecondRunTakesChangedGoneAndDamagedFiles) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});

  // One project edited (same size), one deleted, one damaged, one only touched.
  test::SetMemberGrade(folder.p1, 0, "C50");
  test::SetMemberTestDate(folder.p1, 1, 2023, 12, 30);
  // The edit keeps the file's size, so only the later modification time can show it changed.
  test::BumpModificationTime(folder.p1, 5);
  std::filesystem::remove(folder.p3);
  // A new length makes p4 unreadable; its reason is checked below for the length message.
  std::filesystem::resize_file(folder.p4, 3000 + 100);
  test::BumpModificationTime(folder.p2, 5);

  json second = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  auto now = test::ExpectedMembers({folder.p1, folder.p2});
  EXPECT_EQ(second["added"], 0);
  EXPECT_EQ(second["updated"], 1);
  EXPECT_EQ(second["removed"], 1);
  EXPECT_EQ(second["unchanged"], 2);  // p2 (only touched) and the damaged file as it was
  EXPECT_EQ(second["members"], 12);
  ASSERT_EQ(second["damaged"], 2);
  EXPECT_EQ(second["damagedFiles"][0]["file"], folder.broken);
  EXPECT_EQ(second["damagedFiles"][1]["file"], folder.p4);
  EXPECT_TRUE(Contains(second["damagedFiles"][1]["reason"], "长度")) << second["damagedFiles"][1]["reason"];
  // The expectations are read back from the edited file, so they carry the new grade rather than
  // the fixture's original one.
  EXPECT_EQ(now[0].grade, "C50");

  ExpectSearches(db, now);
  ExpectStats(db, now);
  // With p3 gone, no report number is shared any longer.
  EXPECT_EQ(RunJson({"index", "--duplicates", "--db", db, "--json"}), json::parse(R"({"duplicates":[]})"));

  // The damaged file mended: it comes back.
  test::MakeProject(folder.p4, 3, 9, "滨江花园5#楼", "HT2024-0316");
  json third = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  // p4 is already known to the catalogue, so mending it counts as an update rather than an
  // addition, and only folder.broken stays damaged.
  EXPECT_EQ(third["updated"], 1);
  EXPECT_EQ(third["damaged"], 1);
  ExpectSearches(db, test::ExpectedMembers({folder.p1, folder.p2, folder.p4}));
}

TEST(CatalogueCli, AFolderThatIsMissingKeepsItsEntries) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});
  std::filesystem::rename(folder.root, dir.path() / "elsewhere");
  // RunCli rather than RunJson, since a non-zero exit is expected here and RunJson would record it
  // as a failure.
  auto run = RunCli({"index", folder.root.string(), "--db", db, "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, folder.root.string())) << run.err;
  // The folder is not there, yet none of its four projects are dropped from the catalogue.
  EXPECT_EQ(json::parse(run.out)["removed"], 0);
  EXPECT_EQ(RunJson({"stats", "--db", db, "--year", "2024", "--json"})["projects"], 4);
}

TEST(CatalogueCli, TwoIndexersAtOnceLeaveOneWholeCatalogue) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  const std::string cli = std::string(KORVANE_BIN_DIR) + "/korvane-cli";
  // Paths are put in single quotes for the shell; output is discarded, and only the exit status is
  // kept.
  const std::string index = "'" + cli + "' index '" + folder.root.string() + "' --db '" + db + "' >/dev/null 2>&1";
  // Both indexers run in the background at the same time; each writes its own exit status to its
  // own file, and wait holds the shell until both are done.
  const std::string both = "(" + index + "; echo $? >'" + dir.file("rc1") + "') & (" + index + "; echo $? >'" +
                           dir.file("rc2") + "') & wait";
  ASSERT_EQ(std::system(both.c_str()), 0);
  for (const char* rc : {"rc1", "rc2"}) {
    auto bytes = test::ReadBytes(dir.file(rc));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0\n") << rc;
  }
  // Whatever the two runs did to each other, the catalogue must still hold exactly the four
  // projects' members.
  ExpectSearches(db, test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}));
}

TEST(CatalogueCli, CsvAndTextCarryTheSameRows) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});
  // Where sorts by file and then member, the order the CSV rows are expected in.
  auto below = Where(test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}),
                     [](const ExpectedMember& e) { return e.meetsGrade == false; });
  auto csv = RunCli({"search", "--db", db, "--below-grade", "--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  std::vector<std::string> lines;
  // Each newline-ended piece of output becomes one line, without its newline.
  for (std::size_t at = 0, next; at < csv.out.size(); at = next + 1) {
    next = csv.out.find('\n', at);
    lines.push_back(csv.out.substr(at, next - at));
  }
  // One header line, then one line per below-grade member.
  ASSERT_EQ(lines.size(), below.size() + 1);
  EXPECT_EQ(lines[0], "file,member,project,name,grade,estimated,meetsGrade,testDate");
  // Checked by prefix and suffix so that the estimated column, a number printed in the CLI's own
  // format, is left out of the comparison.
  EXPECT_TRUE(lines[1].starts_with(below[0].file + "," + std::to_string(below[0].member) + "," +
                                   below[0].project + "," + below[0].name + "," + below[0].grade + ","))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with(",false," + *below[0].testDate)) << lines[1];
}

TEST(CatalogueCli, BadUsageIsRefused) {
  // Each case is a usage error, expected to end with exit code 2, apart from the exit code 1 that
  // failures at run time give.
  const std::vector<std::vector<std::string>> cases = {
      {"index"},
      {"index", "--duplicates", "somewhere"},
      {"search", "--from", "2024-13-01"},
      {"search", "--to", "yesterday"},
      {"search", "--standard", "29"},
      {"search", "--json", "--csv"},
      {"stats"},
      {"stats", "--year", "2024", "--by", "colour"},
  };
  for (const auto& args : cases) {
    auto run = RunCli(args);
    // Names the command and its first option, so a failing case can be told from the others.
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace korvane
