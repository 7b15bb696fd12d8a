/*
 * Works out what the catalogue commands should print from the members the project files hold, and
 * runs the CLI to compare. RunJson runs one command and parses its output; Where filters and sorts
 * members by file and member, the row order ExpectRows requires. Each SearchCase pairs CLI options
 * with a predicate and an optional limit; Found applies both, and ExpectSearches runs every case
 * against a database. ExpectedStats rebuilds a year's counts, grouped the same way, through
 * Counts, and ExpectStats compares them with the stats command.
 */
#include "catalogue/catalogue_expectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "calc/standards_catalogue.h"
#include "cli/cli_process.h"

namespace korvane::test {

using nlohmann::json;

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

// A non-zero exit is recorded as a failure but the output is still parsed; output that is not JSON
// gives a null value, so the caller's comparison fails instead of an exception ending the test.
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
  // These ASSERTs return only from this function, so the rows are indexed only once their count is
  // known to match.
  ASSERT_TRUE(found.contains("members")) << what;
  ASSERT_EQ(found["members"].size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const json& row = found["members"][i];
    const ExpectedMember& e = expected[i];
    SCOPED_TRACE(what + ": " + e.file + " #" + std::to_string(e.member));
    // Exactly eight fields, so an extra column in the output fails here.
    EXPECT_EQ(row.size(), 8u);
    EXPECT_EQ(row["file"], e.file);
    EXPECT_EQ(row["member"], e.member);
    EXPECT_EQ(row["project"], e.project);
    EXPECT_EQ(row["name"], e.name);
    EXPECT_EQ(row["grade"], e.grade);
    if (e.estimated) {
      ASSERT_TRUE(row["estimated"].is_number());
      // The JSON number is narrowed to float before comparing, so the printed value must round to
      // the same float as the expected estimate.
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

std::vector<ExpectedMember> Found(const std::vector<ExpectedMember>& all, const SearchCase& c) {
  auto found = Where(all, c.keep);
  // The default SIZE_MAX leaves the list whole; a limit of 0 empties it.
  if (found.size() > c.limit) found.resize(c.limit);
  return found;
}

std::vector<std::pair<int, std::string>> StatsCases() {
  return {{2024, ""}, {2024, "month"}, {2024, "grade"}, {2024, "kind"}, {2024, "standard"}, {2023, "month"}, {2025, ""}};
}

std::vector<SearchCase> SearchCases() {
  // The third field is the limit and defaults to none; "%" is matched as a literal character and
  // "kz1" case-sensitively, as Contains does.
  return {
      {{}, [](const ExpectedMember&) { return true; }},
      {{"--below-grade"}, [](const ExpectedMember& e) { return e.meetsGrade == false; }},
      {{"--below-grade", "--from", "2024-01-01", "--to", "2024-12-31"},
       [](const ExpectedMember& e) { return e.meetsGrade == false && e.testDate && e.testDate->starts_with("2024"); }},
      {{"--name", "KZ"}, [](const ExpectedMember& e) { return Contains(e.name, "KZ"); }},
      {{"--name", "2层"}, [](const ExpectedMember& e) { return Contains(e.name, "2层"); }},
      {{"--name", "%"}, [](const ExpectedMember& e) { return Contains(e.name, "%"); }},
      // Three characters or more: found through the name index where there is one.
      {{"--name", "层KZ"}, [](const ExpectedMember& e) { return Contains(e.name, "层KZ"); }},
      {{"--name", "2层L"}, [](const ExpectedMember& e) { return Contains(e.name, "2层L"); }},
      {{"--name", "kz1"}, [](const ExpectedMember& e) { return Contains(e.name, "kz1"); }},
      {{"--name", "\"KZ"}, [](const ExpectedMember& e) { return Contains(e.name, "\"KZ"); }},
      {{"--name", "KZ", "--limit", "5"}, [](const ExpectedMember& e) { return Contains(e.name, "KZ"); }, 5},
      {{"--below-grade", "--limit", "0"}, [](const ExpectedMember& e) { return e.meetsGrade == false; }, 0},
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
    // The case's options come after the fixed search, db and json arguments; what names the case
    // in failure messages.
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::string what = "search";
    for (const auto& o : c.options) what += " " + o;
    ExpectRows(RunJson(args), Found(all, c), what);
  }
}

json Counts(const std::vector<ExpectedMember>& members) {
  std::set<std::string> projects;
  long areas = 0, below = 0;
  for (const auto& e : members) {
    projects.insert(e.file);
    areas += e.areas;
    // Only members with a false verdict count as below; an empty verdict adds nothing. For
    // example, members from two files with 3 and 4 areas, one of them below, give projects 2,
    // members 2, areas 7, belowGrade 1.
    below += e.meetsGrade == false;
  }
  return {{"projects", projects.size()}, {"members", members.size()}, {"areas", areas}, {"belowGrade", below}};
}

// The year's statistics worked out from the members, with the same grouping.
json ExpectedStats(const std::vector<ExpectedMember>& all, int year, const std::string& by) {
  // The trailing dash keeps the year from matching a longer prefix, so 2024 needs dates beginning
  // with "2024-".
  const std::string prefix = std::to_string(year) + "-";
  auto inYear = Where(all, [&](const ExpectedMember& e) { return e.testDate && e.testDate->starts_with(prefix); });
  json stats = Counts(inYear);
  stats["year"] = year;
  // With no grouping, by stays an empty object, since no member goes into any group.
  stats["by"] = json::object();
  const char* kinds[] = {"梁", "柱", "墙", "板", "其他"};
  std::map<std::string, std::vector<ExpectedMember>> groups;
  for (const auto& e : inYear) {
    // A month key is the first seven characters of the date, such as "2024-06".
    if (by == "month") groups[e.testDate->substr(0, 7)].push_back(e);
    if (by == "grade") groups[e.grade].push_back(e);
    // The labels are indexed by e.kind, so a kind must lie from 0 to 4.
    if (by == "kind") groups[kinds[e.kind]].push_back(e);
    if (by == "standard") groups[std::string(StandardName(e.standard))].push_back(e);
  }
  for (const auto& [key, members] : groups) stats["by"][key] = Counts(members);
  return stats;
}

void ExpectStats(const std::string& db, const std::vector<ExpectedMember>& all) {
  for (const auto& [year, by] : StatsCases()) {
    {
      std::vector<std::string> args = {"stats", "--db", db, "--year", std::to_string(year), "--json"};
      // --by is passed only when the case has a grouping.
      if (!by.empty()) args.insert(args.end(), {"--by", by});
      EXPECT_EQ(RunJson(args), ExpectedStats(all, year, by)) << year << " by " << by;
    }
  }
}

}  // namespace korvane::test
