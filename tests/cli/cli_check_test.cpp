/*
 * Tests the command-line "check" command by building a project whose members each carry one
 * deliberate fault, writing it to a member file, running the tool and comparing its findings with
 * the faults expected on each member index. Crafted pairs the member list with the expected rule
 * names, keyed by the index each member takes when it is added, so the order of the add calls
 * fixes the indices the findings must report. Other tests cover the plain line form, findings with
 * a null member for the project and the batch, a report format that cannot hold a member's areas,
 * the demonstration project, and exit code 2 for usage errors.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/project_fields.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;

// Date fields here come in two fixed widths, 15 and 24 chars, so one overload per width writes the
// formatted date as GBK text.
void SetDate(char (&field)[15], CivilDate d) { SetFieldGbk(field, FormatDateGbk(d)); }
void SetDate(char (&field)[24], CivilDate d) { SetFieldGbk(field, FormatDateGbk(d)); }

// A member as a lab enters it: ten areas of readings around 36, carbonation in every area,
// dates two months apart, the instrument with its certificate, grade C15.
MemberRecord GoodMember(const std::string& name) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, name);
  (void)SetFieldUtf8(m.designGrade, "C15");
  // The test date comes two months after the cast date; moving the cast date past 2024-03-01 is
  // what triggers the test-date rule.
  SetDate(m.castDate, {2024, 1, 1});
  SetDate(m.testDate, {2024, 3, 1});
  (void)SetFieldUtf8(m.instrumentModel, "HT225");
  (void)SetFieldUtf8(m.instrumentNo, "HT-01");
  (void)SetFieldUtf8(m.certificateNo, "JD-01");
  m.standard = kDefaultStandard;
  m.angle = 4;
  m.areaCount = 10;
  for (int a = 0; a < 10; ++a) {
    // Each reading is 33 + (a + r) % 6, so the values cycle through 33..38. For example, area 0
    // reading 5 gives 38 and reading 6 wraps back to 33. No reading is zero, so none counts as
    // missing.
    for (int r = 0; r < kReadingsPerArea; ++r) m.readings[a][r] = static_cast<uint8_t>(33 + (a + r) % 6);
    m.areaCarbonation[a] = 4;
    m.coreStrength[a] = -1.0f;
  }
  return m;
}

// Members with one known fault each (none for the first), and what the check must say.
struct Crafted {
  std::vector<MemberRecord> members;
  // Maps a member index to the exact set of rule names the check must report for it; an empty set
  // means the member must have no finding.
  std::map<int, std::set<std::string>> expected;
};

Crafted CraftProject() {
  Crafted c;
  // The rules are stored under the current size, which is the index the member is about to take,
  // so map keys and vector positions always agree.
  auto add = [&](MemberRecord m, std::set<std::string> rules) {
    c.expected[static_cast<int>(c.members.size())] = std::move(rules);
    c.members.push_back(m);
  };
  add(GoodMember("1层KL1"), {});
  MemberRecord m = GoodMember("1层KL2");
  // A zero reading in area 4 is the missing reading that makes "readings" an error. The first test
  // also tolerates the out-of-range notice that this zero causes.
  m.readings[4][9] = 0;
  add(m, {"readings"});
  m = GoodMember("1层KL3");
  SetDate(m.castDate, {2024, 3, 2});
  add(m, {"test-date"});
  m = GoodMember("1层LB1");
  // Only five of the ten filled areas count, so the "areas" warning fires; its plain message reads
  // 测区数5个.
  m.areaCount = 5;
  add(m, {"areas"});
  m = GoodMember("1层KZ1");
  // Only areas 0 and 1 keep a carbonation depth, and the other eight get -1, which gives
  // "carbonation-coverage".
  for (int a = 2; a < 10; ++a) m.areaCarbonation[a] = -1;
  add(m, {"carbonation-coverage"});
  m = GoodMember("1层KZ2");
  (void)SetFieldUtf8(m.designGrade, "C50");
  add(m, {"below-grade"});
  // Two members with the same name take indices 6 and 7, and each one is expected to be flagged.
  add(GoodMember("1层Q1"), {"duplicate-name"});
  add(GoodMember("1层Q1"), {"duplicate-name"});
  m = GoodMember("1层Q2");
  // Zeroing the whole field leaves the instrument number empty while the model and certificate
  // stay set.
  std::memset(m.instrumentNo, 0, sizeof m.instrumentNo);
  add(m, {"instrument"});
  return c;
}

std::string WriteCrafted(const TempDir& dir, const Crafted& c) {
  ProjectInfo project{};
  // Every project field is filled so that no project finding with a null member appears; the first
  // test reads f["member"] as an int and would throw on null.
  for (const ProjectField& f : ProjectFields()) SetProjectFieldText(project, f, "x");
  const std::string path = dir.file("crafted.KVRA");
  EXPECT_TRUE(WriteMemberFile(path, StaffNames{}, project, c.members));
  return path;
}

TEST(CliCheck, FindsExactlyTheCraftedFaultsOnTheirMembers) {
  TempDir dir;
  const Crafted c = CraftProject();
  const std::string path = WriteCrafted(dir, c);
  // --today fixes the current date, so the date rules give the same result whatever day the test
  // runs.
  auto run = RunCli({"check", path, "--json", "--today", "2024-06-01"});
  // Exit code 1 follows from findings of "error" severity; the --members 3 run below ends with 0
  // because it has a warning only.
  EXPECT_EQ(run.exitCode, 1) << run.err;  // the missing reading and the dates are errors
  auto json = nlohmann::json::parse(run.out);
  ASSERT_TRUE(json.is_object());
  // The JSON object must hold a single key, "findings".
  ASSERT_EQ(json.size(), 1u);

  Document doc = test::LoadEvaluatedInProcess(path);
  std::map<int, std::set<std::string>> found;
  for (const auto& f : json["findings"]) {
    // Each finding has exactly five keys: member, name, rule, severity and message.
    ASSERT_EQ(f.size(), 5u) << f.dump();
    const int i = f["member"].get<int>();
    EXPECT_EQ(f["name"], FieldUtf8(doc.members().ElementAt(i).name));
    const std::string rule = f["rule"];
    const std::string severity = f["severity"];
    const std::map<std::string, std::string> severities = {
        {"readings", "error"}, {"test-date", "error"}, {"areas", "warning"},
        {"carbonation-coverage", "warning"}, {"below-grade", "notice"}, {"duplicate-name", "warning"},
        {"instrument", "warning"}, {"out-of-range", "notice"}};
    // Any rule name missing from the severity table fails the test, so a new rule must be added
    // there.
    ASSERT_TRUE(severities.count(rule)) << rule;
    EXPECT_EQ(severity, severities.at(rule)) << rule;
    EXPECT_FALSE(f["message"].get<std::string>().empty());
    found[i].insert(rule);
  }
  // Below the grade where the evaluated estimate says so, and only there.
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    const bool below = m.estimatedStrength < GradeNumber(m);
    // Below-grade must appear exactly when the evaluated estimate is under the grade's number, and
    // this is checked on every member, including those crafted for other faults.
    EXPECT_EQ(found[i].count("below-grade") == 1, below) << i << " estimate " << m.estimatedStrength;
    // A member whose reading is missing has an area converted from a zero: below the range.
    found[i].erase("out-of-range");
    // Below-grade was already checked against the estimate above, so the final comparison demands
    // it only on member 5 (1层KZ2, C50).
    if (i != 5) found[i].erase("below-grade");
  }
  // found[i] creates an empty set for a member with no findings, so member 0 must end with
  // nothing.
  for (auto& [i, rules] : c.expected) EXPECT_EQ(found[i], rules) << "member " << i;
}

TEST(CliCheck, LinesNameTheMemberSeverityAndRule) {
  TempDir dir;
  const std::string path = WriteCrafted(dir, CraftProject());
  // --members 3 chooses 1层LB1 alone, so one warning line is expected: the name, the severity word
  // 警告, the rule and the message.
  auto run = RunCli({"check", path, "--members", "3", "--today", "2024-06-01"});
  EXPECT_EQ(run.exitCode, 0) << run.err;  // a warning only
  EXPECT_EQ(run.out.rfind("1层LB1: 警告 areas: 测区数5个", 0), 0u) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

TEST(CliCheck, ProjectAndBatchFindingsHaveNoMember) {
  TempDir dir;
  Crafted c = CraftProject();
  (void)SetFieldUtf8(c.members[1].designGrade, "C30");
  // The project info is left value-initialised, so every field that format 22 prints is empty and
  // reported.
  ProjectInfo project{};
  const std::string path = dir.file("p.KVRA");
  ASSERT_TRUE(WriteMemberFile(path, StaffNames{}, project, c.members));
  auto run = RunCli({"check", path, "--members", "0,1", "--batch", "--format", "22", "--json",
                     "--today", "2024-06-01"});
  auto json = nlohmann::json::parse(run.out);
  std::multiset<std::string> projectRules;
  for (const auto& f : json["findings"]) {
    // Project and batch findings carry a null member and a null name, and both must be warnings.
    if (!f["member"].is_null()) continue;
    EXPECT_TRUE(f["name"].is_null());
    EXPECT_EQ(f["severity"], "warning");
    projectRules.insert(f["rule"].get<std::string>());
  }
  // Format 22 prints 工程名称, 委托单位, 施工单位 and 报告编号; the batch mixes C15 and C30 and has
  // two members.
  EXPECT_EQ(projectRules.count("project-fields"), 4u) << run.out;
  EXPECT_EQ(projectRules.count("batch"), 2u) << run.out;

  auto lines = RunCli({"check", path, "--members", "0,1", "--batch", "--today", "2024-06-01"});
  // In the line form, a batch finding is labelled 检测批 and never stands first, since a newline
  // comes before it.
  EXPECT_NE(lines.out.find("\n检测批: 警告 batch: "), std::string::npos) << lines.out;
}

TEST(CliCheck, AFormatThatRefusesTheMembersIsAnError) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "4"}).exitCode, 0);
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  // This is a precondition: member 0 has ten areas, twice what format 33 holds.
  ASSERT_EQ(doc.members().ElementAt(0).areaCount, 10);
  // 客户格式33 holds five areas a member: it cannot be made for member 0.
  auto run = RunCli({"check", dir.file("d.KVRA"), "--members", "0", "--format", "33", "--today", "2099-01-01"});
  // A format that refuses the chosen members is an error labelled 工程, and the run exits 1.
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("工程: 错误 report-format: 报告格式33不能用这些构件生成：每个构件最多5个测区"),
            std::string::npos)
      << run.out;
}

TEST(CliCheck, DemonstrationProjectHasOnlyWhatItsNumbersSay) {
  TempDir dir;
  // A fixed seed makes the demonstration project, and so its findings, repeat from run to run.
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "24", "--seed", "5"}).exitCode, 0);
  auto run = RunCli({"check", dir.file("d.KVRA"), "--json"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  const auto json = nlohmann::json::parse(run.out);
  for (const auto& f : json["findings"]) {
    const std::string rule = f["rule"];
    // Every finding here must carry a member index, because a null member would throw in
    // get<int>().
    const MemberRecord& m = doc.members().ElementAt(f["member"].get<int>());
    if (rule == "areas") {
      EXPECT_EQ(m.areaCount, 5) << f.dump();  // the demonstration's slabs are small members
    } else if (rule == "below-grade") {
      EXPECT_LT(m.estimatedStrength, GradeNumber(m)) << f.dump();
    } else {
      // Apart from small slabs and estimates below grade, the only finding allowed is
      // out-of-range.
      EXPECT_EQ(rule, "out-of-range") << f.dump();
    }
  }
}

TEST(CliCheck, UsageErrorsExitWithTwo) {
  TempDir dir;
  const std::string path = WriteCrafted(dir, CraftProject());
  // The four cases are: no file, a format the tool rejects, an unknown option and an unparsable
  // --today. Each must exit 2.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check"}, {"check", path, "--format", "41"}, {"check", path, "--bogus"},
        {"check", path, "--today", "tomorrow"}}) {
    EXPECT_EQ(RunCli(args).exitCode, 2) << args.back();
  }
  // A missing input file is a run failure rather than a usage error, so it exits 1.
  EXPECT_EQ(RunCli({"check", dir.file("none.KVRA")}).exitCode, 1);
}

}  // namespace
}  // namespace korvane
