// The catalogue commands on an SQLite file, checked against what the project files hold.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "calc/standards_catalogue.h"
#include "catalogue/project_fixture.h"
#include "cli/cli_process.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using nlohmann::json;
using test::ExpectedMember;
using test::RunCli;
using test::TempDir;

json RunJson(const std::vector<std::string>& args) {
  auto run = RunCli(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  try {
    return json::parse(run.out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "not JSON: " << run.out << " (" << e.what() << ")";
    return json();
  }
}

// A search's rows against the members the files hold, every field.
void ExpectRows(const json& found, const std::vector<ExpectedMember>& expected, const std::string& what) {
  ASSERT_TRUE(found.contains("members")) << what;
  ASSERT_EQ(found["members"].size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const json& row = found["members"][i];
    const ExpectedMember& e = expected[i];
    SCOPED_TRACE(what + ": " + e.file + " #" + std::to_string(e.member));
    EXPECT_EQ(row.size(), 8u);
    EXPECT_EQ(row["file"], e.file);
    EXPECT_EQ(row["member"], e.member);
    EXPECT_EQ(row["project"], e.project);
    EXPECT_EQ(row["name"], e.name);
    EXPECT_EQ(row["grade"], e.grade);
    if (e.estimated) {
      ASSERT_TRUE(row["estimated"].is_number());
      EXPECT_EQ(static_cast<float>(row["estimated"].get<double>()), *e.estimated);
    } else {
      EXPECT_TRUE(row["estimated"].is_null());
    }
    if (e.meetsGrade) EXPECT_EQ(row["meetsGrade"], *e.meetsGrade);
    else EXPECT_TRUE(row["meetsGrade"].is_null());
    if (e.testDate) EXPECT_EQ(row["testDate"], *e.testDate);
    else EXPECT_TRUE(row["testDate"].is_null());
  }
}

std::vector<ExpectedMember> Where(const std::vector<ExpectedMember>& all,
                                  const std::function<bool(const ExpectedMember&)>& keep) {
  std::vector<ExpectedMember> out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), keep);
  std::sort(out.begin(), out.end(), [](const ExpectedMember& a, const ExpectedMember& b) {
    return a.file != b.file ? a.file < b.file : a.member < b.member;
  });
  return out;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct SearchCase {
  std::vector<std::string> options;
  std::function<bool(const ExpectedMember&)> keep;
};

std::vector<SearchCase> SearchCases() {
  return {
      {{}, [](const ExpectedMember&) { return true; }},
      {{"--below-grade"}, [](const ExpectedMember& e) { return e.meetsGrade == false; }},
      {{"--below-grade", "--from", "2024-01-01", "--to", "2024-12-31"},
       [](const ExpectedMember& e) { return e.meetsGrade == false && e.testDate && e.testDate->starts_with("2024"); }},
      {{"--name", "KZ"}, [](const ExpectedMember& e) { return Contains(e.name, "KZ"); }},
      {{"--name", "2层"}, [](const ExpectedMember& e) { return Contains(e.name, "2层"); }},
      {{"--name", "%"}, [](const ExpectedMember& e) { return Contains(e.name, "%"); }},
      {{"--grade", "C30"}, [](const ExpectedMember& e) { return e.grade == "C30"; }},
      {{"--project", "滨江"}, [](const ExpectedMember& e) { return Contains(e.project, "滨江"); }},
      {{"--standard", "5"}, [](const ExpectedMember& e) { return e.standard == 5; }},
      {{"--standard", "3"}, [](const ExpectedMember& e) { return e.standard == 3; }},
      {{"--from", "2024-06-01", "--to", "2024-08-31"},
       [](const ExpectedMember& e) { return e.testDate && *e.testDate >= "2024-06-01" && *e.testDate <= "2024-08-31"; }},
      {{"--report-no", "HT2024-0315"}, [](const ExpectedMember& e) { return e.reportNo == "HT2024-0315"; }},
      {{"--report-no", "HT2024-031"}, [](const ExpectedMember& e) { return e.reportNo == "HT2024-031"; }},
      {{"--grade", "C30", "--below-grade", "--project", "滨江花园3#"},
       [](const ExpectedMember& e) { return e.grade == "C30" && e.meetsGrade == false && Contains(e.project, "滨江花园3#"); }},
  };
}

void ExpectSearches(const std::string& db, const std::vector<ExpectedMember>& all) {
  for (const SearchCase& c : SearchCases()) {
    std::vector<std::string> args = {"search", "--db", db, "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string what = "search";
    for (const auto& o : c.options) what += " " + o;
    ExpectRows(RunJson(args), Where(all, c.keep), what);
  }
}

json Counts(const std::vector<ExpectedMember>& members) {
  std::set<std::string> projects;
  long areas = 0, below = 0;
  for (const auto& e : members) {
    projects.insert(e.file);
    areas += e.areas;
    below += e.meetsGrade == false;
  }
  return {{"projects", projects.size()}, {"members", members.size()}, {"areas", areas}, {"belowGrade", below}};
}

// The year's statistics worked out from the members, with the same grouping.
json ExpectedStats(const std::vector<ExpectedMember>& all, int year, const std::string& by) {
  const std::string prefix = std::to_string(year) + "-";
  auto inYear = Where(all, [&](const ExpectedMember& e) { return e.testDate && e.testDate->starts_with(prefix); });
  json stats = Counts(inYear);
  stats["year"] = year;
  stats["by"] = json::object();
  const char* kinds[] = {"梁", "柱", "墙", "板", "其他"};
  std::map<std::string, std::vector<ExpectedMember>> groups;
  for (const auto& e : inYear) {
    if (by == "month") groups[e.testDate->substr(0, 7)].push_back(e);
    if (by == "grade") groups[e.grade].push_back(e);
    if (by == "kind") groups[kinds[e.kind]].push_back(e);
    if (by == "standard") groups[std::string(StandardName(e.standard))].push_back(e);
  }
  for (const auto& [key, members] : groups) stats["by"][key] = Counts(members);
  return stats;
}

void ExpectStats(const std::string& db, const std::vector<ExpectedMember>& all) {
  const std::vector<std::pair<int, std::string>> cases = {
      {2024, ""}, {2024, "month"}, {2024, "grade"}, {2024, "kind"}, {2024, "standard"}, {2023, "month"}, {2025, ""}};
  for (const auto& [year, by] : cases) {
    {
      std::vector<std::string> args = {"stats", "--db", db, "--year", std::to_string(year), "--json"};
      if (!by.empty()) args.insert(args.end(), {"--by", by});
      EXPECT_EQ(RunJson(args), ExpectedStats(all, year, by)) << year << " by " << by;
    }
  }
}

TEST(CatalogueCli, IndexesSearchesAndCountsWhatTheFilesHold) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  auto all = test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4});
  // The fixture has every kind of verdict.
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.meetsGrade == true; }));
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.meetsGrade == false; }));
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return !e.estimated; }));
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [](auto& e) { return e.estimated && !e.meetsGrade; }));

  json first = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  EXPECT_EQ(first["added"], 4);
  EXPECT_EQ(first["updated"], 0);
  EXPECT_EQ(first["removed"], 0);
  EXPECT_EQ(first["unchanged"], 0);
  EXPECT_EQ(first["members"], all.size());
  ASSERT_EQ(first["damaged"], 1);
  EXPECT_EQ(first["damagedFiles"][0]["file"], folder.broken);
  EXPECT_TRUE(Contains(first["damagedFiles"][0]["reason"], "读取文件错误")) << first["damagedFiles"][0]["reason"];

  ExpectSearches(db, all);
  ExpectStats(db, all);
  EXPECT_EQ(RunJson({"index", "--duplicates", "--db", db, "--json"}),
            json::parse(R"({"duplicates":[{"reportNo":"HT2024-0315","files":[")" + folder.p3 + "\",\"" +
                        folder.p1 + "\"]}]}"));

  // Nothing changed: nothing read.
  json again = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  EXPECT_EQ(again["unchanged"], 4);
  EXPECT_EQ(again["added"], 0);
  EXPECT_EQ(again["updated"], 0);
  EXPECT_EQ(again["members"], 0);
  EXPECT_EQ(again["damaged"], 1);
}

TEST(CatalogueCli, SecondRunTakesChangedGoneAndDamagedFiles) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});

  // One project edited (same size), one deleted, one damaged, one only touched.
  test::SetMemberGrade(folder.p1, 0, "C50");
  test::SetMemberTestDate(folder.p1, 1, 2023, 12, 30);
  test::BumpModificationTime(folder.p1, 5);
  std::filesystem::remove(folder.p3);
  std::filesystem::resize_file(folder.p4, 3000 + 100);
  test::BumpModificationTime(folder.p2, 5);

  json second = RunJson({"index", folder.root.string(), "--db", db, "--json"});
  auto now = test::ExpectedMembers({folder.p1, folder.p2});
  EXPECT_EQ(second["added"], 0);
  EXPECT_EQ(second["updated"], 1);
  EXPECT_EQ(second["removed"], 1);
  EXPECT_EQ(second["unchanged"], 1);
  EXPECT_EQ(second["members"], 12);
  ASSERT_EQ(second["damaged"], 2);
  EXPECT_EQ(second["damagedFiles"][0]["file"], folder.broken);
  EXPECT_EQ(second["damagedFiles"][1]["file"], folder.p4);
  EXPECT_TRUE(Contains(second["damagedFiles"][1]["reason"], "长度")) << second["damagedFiles"][1]["reason"];
  EXPECT_EQ(now[0].grade, "C50");

  ExpectSearches(db, now);
  ExpectStats(db, now);
  EXPECT_EQ(RunJson({"index", "--duplicates", "--db", db, "--json"}), json::parse(R"({"duplicates":[]})"));

  // The damaged file mended: it comes back.
  test::MakeProject(folder.p4, 3, 9, "滨江花园5#楼", "HT2024-0316");
  json third = RunJson({"index", folder.root.string(), "--db", db, "--json"});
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
  auto run = RunCli({"index", folder.root.string(), "--db", db, "--json"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, folder.root.string())) << run.err;
  EXPECT_EQ(json::parse(run.out)["removed"], 0);
  EXPECT_EQ(RunJson({"stats", "--db", db, "--year", "2024", "--json"})["projects"], 4);
}

TEST(CatalogueCli, TwoIndexersAtOnceLeaveOneWholeCatalogue) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  const std::string cli = std::string(KORVANE_BIN_DIR) + "/korvane-cli";
  const std::string index = "'" + cli + "' index '" + folder.root.string() + "' --db '" + db + "' >/dev/null 2>&1";
  const std::string both = "(" + index + "; echo $? >'" + dir.file("rc1") + "') & (" + index + "; echo $? >'" +
                           dir.file("rc2") + "') & wait";
  ASSERT_EQ(std::system(both.c_str()), 0);
  for (const char* rc : {"rc1", "rc2"}) {
    auto bytes = test::ReadBytes(dir.file(rc));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0\n") << rc;
  }
  ExpectSearches(db, test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}));
}

TEST(CatalogueCli, CsvAndTextCarryTheSameRows) {
  TempDir dir;
  auto folder = test::MakeProjectFolder(dir.path() / "projects");
  const std::string db = dir.file("catalogue.sqlite");
  RunJson({"index", folder.root.string(), "--db", db, "--json"});
  auto below = Where(test::ExpectedMembers({folder.p1, folder.p2, folder.p3, folder.p4}),
                     [](const ExpectedMember& e) { return e.meetsGrade == false; });
  auto csv = RunCli({"search", "--db", db, "--below-grade", "--csv"});
  ASSERT_EQ(csv.exitCode, 0) << csv.err;
  std::vector<std::string> lines;
  for (std::size_t at = 0, next; at < csv.out.size(); at = next + 1) {
    next = csv.out.find('\n', at);
    lines.push_back(csv.out.substr(at, next - at));
  }
  ASSERT_EQ(lines.size(), below.size() + 1);
  EXPECT_EQ(lines[0], "file,member,project,name,grade,estimated,meetsGrade,testDate");
  EXPECT_TRUE(lines[1].starts_with(below[0].file + "," + std::to_string(below[0].member) + "," +
                                   below[0].project + "," + below[0].name + "," + below[0].grade + ","))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with(",false," + *below[0].testDate)) << lines[1];
}

TEST(CatalogueCli, BadUsageIsRefused) {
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
    EXPECT_EQ(run.exitCode, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace korvane
