/*
 * Checks CheckProject rule by rule, starting from members that break no rule. A Fixture adds clean
 * members, fills every project field and builds a request that chooses all of them. Each case
 * changes one thing, reruns the check and compares the findings as ordered (member, rule id)
 * pairs, with no member for project-wide rules. Further tests pin severities, message wording, the
 * per-member range callback, the rule file found through calc.appDir, which project fields a
 * report format needs, and the display names of rules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_context.h"
#include "calc/evaluate_member.h"
#include "check/project_check.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/project_fields.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// A fixed today keeps the date rules off the clock; clean members are tested on 2024-03-01, three
// months before it.
constexpr CivilDate kToday{2024, 6, 1};

// Two overloads exist because date fields come in widths 15 and 24; both store the GBK text that
// FormatDateGbk makes.
void SetDate(char (&field)[15], CivilDate d) { SetFieldGbk(field, FormatDateGbk(d)); }
void SetDate(char (&field)[24], CivilDate d) { SetFieldGbk(field, FormatDateGbk(d)); }

// A member that breaks no rule: ten full areas, carbonation in every area, dates 60 days
// apart, an instrument with its certificate, strengths inside the range and at its grade.
MemberRecord CleanMember(const std::string& name) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, name);
  (void)SetFieldUtf8(m.designGrade, "C30");
  SetDate(m.castDate, {2024, 1, 1});
  SetDate(m.testDate, {2024, 3, 1});
  (void)SetFieldUtf8(m.instrumentModel, "HT225");
  (void)SetFieldUtf8(m.instrumentNo, "HT-01");
  (void)SetFieldUtf8(m.certificateNo, "JD-01");
  m.standard = kDefaultStandard;
  m.angle = 4;
  m.areaCount = 10;
  for (int a = 0; a < 10; ++a) {
    for (int r = 0; r < kReadingsPerArea; ++r) m.readings[a][r] = 35;
    m.areaCarbonation[a] = 4;
    m.areaStrength[a] = 30.0f;
    m.coreStrength[a] = -1.0f;
  }
  m.estimatedStrength = 30.0f;
  return m;
}

// Every field reads 1, so no project-fields finding arises whatever report format a test picks.
ProjectInfo FullProject() {
  ProjectInfo p{};
  for (const ProjectField& f : ProjectFields()) SetProjectFieldText(p, f, "1");
  return p;
}

using Found = std::pair<std::optional<int>, std::string>;

// Findings shrink to (member index, rule id), and a project-wide finding has no index. Comparing
// the vectors checks order as well as identity, never message text.
std::vector<Found> Ids(const std::vector<Finding>& findings) {
  std::vector<Found> ids;
  for (const Finding& f : findings) ids.emplace_back(f.member, std::string(f.rule));
  return ids;
}

// request holds pointers into this same object, so a Fixture must be used where it was built: a
// copy would still check the original's members and project.
struct Fixture {
  MemberList members;
  ProjectInfo project = FullProject();
  CalcContext calc;
  CheckRequest request;

  explicit Fixture(int count = 1) {
    for (int i = 0; i < count; ++i) members.Add(CleanMember("构件" + std::to_string(i + 1)));
    // Rule files are looked for under this directory; the rule-file tests point it at an empty
    // folder instead.
    calc.appDir = std::string(KORVANE_BIN_DIR) + "/";
    request.members = &members;
    request.project = &project;
    request.today = kToday;
    request.calc = &calc;
    for (int i = 0; i < count; ++i) request.chosen.push_back(i);
  }
  MemberRecord& at(int i) { return members.ElementAt(i); }
  std::vector<Finding> Run() { return CheckProject(request); }
};

struct RuleCase {
  const char* what;
  std::function<void(Fixture&)> change;
  std::vector<Found> expected;
};

// The first `measured` areas get carbonation 4 and the rest -1. With 10 areas and measured 3,
// areas 0 to 2 count as measured and the rule passes; with 0, every area reads -1 and the coverage
// finding fires.
void SetCarbonated(MemberRecord& m, int measured) {
  for (int a = 0; a < m.areaCount; ++a) m.areaCarbonation[a] = a < measured ? 4 : -1;
}

// A fresh Fixture per case keeps one change from leaking into the next; the case's text labels a
// failure.
void RunCases(const std::vector<RuleCase>& cases, int members = 1) {
  for (const RuleCase& c : cases) {
    Fixture fx(members);
    c.change(fx);
    EXPECT_EQ(Ids(fx.Run()), c.expected) << c.what;
  }
}

TEST(CheckRules, CleanMemberHasNoFinding) {
  Fixture fx(3);
  EXPECT_TRUE(fx.Run().empty());
}

TEST(CheckRules, EachRuleOnBothSidesOfItsLimit) {
  // Each limit is tried on both sides. Clean members are cast 2024-01-01 and tested 2024-03-01, 60
  // days apart. Age passes from 14 to 1000 days, areas need at least 10, carbonation needs 3
  // measured areas out of 10, area strengths pass from 10.0 to 60.0 inclusive, and a test date may
  // be today but not later, nor before casting.
  const std::vector<RuleCase> cases = {
      {"one reading of area 4 missing", [](Fixture& f) { f.at(0).readings[3][7] = 0; }, {{0, "readings"}}},
      {"last reading of the last area missing", [](Fixture& f) { f.at(0).readings[9][15] = 0; }, {{0, "readings"}}},
      {"readings beyond the area count do not count", [](Fixture& f) { f.at(0).readings[10][0] = 0; }, {}},

      {"no test date", [](Fixture& f) { std::memset(f.at(0).testDate, 0, sizeof f.at(0).testDate); },
       {{0, "test-date"}}},
      {"test date is not a date", [](Fixture& f) { SetFieldGbk(f.at(0).testDate, "abc"); }, {{0, "test-date"}}},
      {"tested today", [](Fixture& f) { SetDate(f.at(0).testDate, kToday); }, {}},
      {"tested tomorrow", [](Fixture& f) { SetDate(f.at(0).testDate, {2024, 6, 2}); }, {{0, "test-date"}}},
      {"tested the day before casting",
       [](Fixture& f) {
         // Casting now falls a day after the 2024-03-01 test date.
         SetDate(f.at(0).castDate, {2024, 3, 2});
       },
       {{0, "test-date"}}},

      {"13 days old", [](Fixture& f) { SetDate(f.at(0).castDate, {2024, 2, 17}); }, {{0, "age"}}},
      {"14 days old", [](Fixture& f) { SetDate(f.at(0).castDate, {2024, 2, 16}); }, {}},
      {"1000 days old",
       [](Fixture& f) {
         SetDate(f.at(0).castDate, {2021, 6, 5});  // 1000 days before 2024-03-01
       },
       {}},
      {"1001 days old", [](Fixture& f) { SetDate(f.at(0).castDate, {2021, 6, 4}); }, {{0, "age"}}},

      {"9 areas", [](Fixture& f) { f.at(0).areaCount = 9; }, {{0, "areas"}}},
      {"5 areas", [](Fixture& f) { f.at(0).areaCount = 5; }, {{0, "areas"}}},
      {"11 areas",
       [](Fixture& f) {
         // The eleventh area is filled like the other ten, so only the area count differs from a
         // clean member.
         auto& m = f.at(0);
         m.areaCount = 11;
         for (int r = 0; r < kReadingsPerArea; ++r) m.readings[10][r] = 35;
         m.areaCarbonation[10] = 4;
         m.areaStrength[10] = 30.0f;
       },
       {}},

      {"carbonation in 2 of 10 areas", [](Fixture& f) { SetCarbonated(f.at(0), 2); },
       {{0, "carbonation-coverage"}}},
      {"carbonation in 3 of 10 areas", [](Fixture& f) { SetCarbonated(f.at(0), 3); }, {}},
      {"carbonation in no area", [](Fixture& f) { SetCarbonated(f.at(0), 0); }, {{0, "carbonation-coverage"}}},

      {"area strength 9.9", [](Fixture& f) { f.at(0).areaStrength[4] = 9.9f; }, {{0, "out-of-range"}}},
      {"area strength 10.0", [](Fixture& f) { f.at(0).areaStrength[4] = 10.0f; }, {}},
      {"area strength 60.0", [](Fixture& f) { f.at(0).areaStrength[4] = 60.0f; }, {}},
      {"area strength 60.1", [](Fixture& f) { f.at(0).areaStrength[4] = 60.1f; }, {{0, "out-of-range"}}},
      {"estimate above 60.0 with a grade below it", [](Fixture& f) { f.at(0).estimatedStrength = 60.5f; },
       {{0, "out-of-range"}}},

      {"estimate 29.9 for C30", [](Fixture& f) { f.at(0).estimatedStrength = 29.9f; }, {{0, "below-grade"}}},
      {"estimate below the range for C30", [](Fixture& f) { f.at(0).estimatedStrength = 9.0f; },
       {{0, "out-of-range"}, {0, "below-grade"}}},
      {"estimate 35.0 for C35", [](Fixture& f) {
         // The grade rises with the estimate, so 35.0 meets C35 exactly and no below-grade notice
         // is raised.
         f.at(0).estimatedStrength = 35.0f;
         SetFieldGbk(f.at(0).designGrade, "C35");
       }, {}},

      {"instrument number blank", [](Fixture& f) { std::memset(f.at(0).instrumentNo, 0, 20); }, {{0, "instrument"}}},
      {"instrument model blanks only", [](Fixture& f) { SetFieldGbk(f.at(0).instrumentModel, "   "); },
       {{0, "instrument"}}},
      {"certificate number blank", [](Fixture& f) { std::memset(f.at(0).certificateNo, 0, 20); },
       {{0, "instrument"}}},
  };
  RunCases(cases);
}

// Names are compared across the whole member list, and each chosen holder of a repeated name gets
// its own finding.
TEST(CheckRules, NamesAcrossMembers) {
  const std::vector<RuleCase> cases = {
      {"two members of one name",
       [](Fixture& f) { (void)NameNewMemberUtf8(f.at(2), "构件1"); },
       {{0, "duplicate-name"}, {2, "duplicate-name"}}},
      {"the other member of the name not chosen still counts",
       [](Fixture& f) {
         (void)NameNewMemberUtf8(f.at(2), "构件1");
         // Only member 2 is chosen, yet member 0 still shares its name; the finding lands on
         // member 2 alone.
         f.request.chosen = {2};
       },
       {{2, "duplicate-name"}}},
      {"names that differ", [](Fixture& f) { (void)NameNewMemberUtf8(f.at(2), "构件11"); }, {}},
  };
  RunCases(cases, 3);
}

// With request.batch set, the chosen members must number ten and share design grade and standard;
// any failure is one project-wide batch finding.
TEST(CheckRules, BatchNeedsTenMembersOfOneGradeAndStandard) {
  const std::vector<RuleCase> cases = {
      {"ten alike", [](Fixture& f) { f.request.batch = true; }, {}},
      {"nine", [](Fixture& f) {
         f.request.batch = true;
         // Dropping the last index leaves nine chosen.
         f.request.chosen.pop_back();
       }, {{std::nullopt, "batch"}}},
      {"mixed grades", [](Fixture& f) {
         f.request.batch = true;
         SetFieldGbk(f.at(4).designGrade, "C35");
         // The estimate follows the new grade, so the grade itself is the only difference left.
         f.at(4).estimatedStrength = 35.0f;
       }, {{std::nullopt, "batch"}}},
      {"mixed standards", [](Fixture& f) {
         f.request.batch = true;
         f.at(7).standard = 1;  // 交通规程, whose rule file is at hand too
       }, {{std::nullopt, "batch"}}},
      {"nine of mixed grades, not as a batch", [](Fixture& f) {
         // Without the batch flag, nine members of mixed grades raise nothing.
         f.request.chosen.pop_back();
         SetFieldGbk(f.at(4).designGrade, "C35");
         f.at(4).estimatedStrength = 35.0f;
       }, {}},
  };
  RunCases(cases, 10);
}

// Casting in 2019 puts the age past 1000 days. The warning is raised either way, and its text
// tells whether calc.ageCorrection is on.
TEST(CheckRules, AgeMessageSaysWhetherAgeCorrectionIsOn) {
  for (bool on : {false, true}) {
    Fixture fx;
    fx.calc.ageCorrection = on;
    SetDate(fx.at(0).castDate, {2019, 1, 1});
    auto findings = fx.Run();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_NE(findings[0].message.find(on ? "龄期修正已开启" : "龄期修正未开启"), std::string::npos)
        << findings[0].message;
  }
}

TEST(CheckRules, SmallMemberAllowanceIsSaid) {
  Fixture fx;
  // Five areas still raise the areas finding; the message gives the count and mentions small
  // members.
  fx.at(0).areaCount = 5;
  auto findings = fx.Run();
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_NE(findings[0].message.find("测区数5个"), std::string::npos);
  EXPECT_NE(findings[0].message.find("小构件"), std::string::npos);
}

// Findings come member by member and, within a member, in rule order. Member 0 gets readings then
// test-date; member 1 gets areas for its 9 areas and below-grade for 25.0 under C30. ProblemCount
// skips the notice, giving 3 of 4.
TEST(CheckRules, SeveritiesFollowTheRule) {
  Fixture fx(2);
  fx.at(0).readings[0][0] = 0;
  std::memset(fx.at(0).testDate, 0, sizeof fx.at(0).testDate);
  fx.at(1).areaCount = 9;
  fx.at(1).estimatedStrength = 25.0f;
  auto findings = fx.Run();
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[0].severity, Severity::Error);    // readings
  EXPECT_EQ(findings[1].severity, Severity::Error);    // test-date
  EXPECT_EQ(findings[2].severity, Severity::Warning);  // areas
  EXPECT_EQ(findings[3].severity, Severity::Notice);   // below-grade
  EXPECT_EQ(ProblemCount(findings), 3);
  EXPECT_TRUE(HasErrors(findings));
}

TEST(CheckRules, MemberRangeFromItsEvaluationDecidesOutOfRange) {
  Fixture fx;
  fx.at(0).areaStrength[2] = 12.0f;
  // The range callback replaces the 10.0 to 60.0 limits for each member index. A strength of 12.0
  // at index 2 falls below 15.0, and the message calls it area 3 and prints the limit to one
  // decimal.
  fx.request.range = [](int) { return StrengthRange{15.0, 50.0}; };
  auto findings = fx.Run();
  ASSERT_EQ(Ids(findings), (std::vector<Found>{{0, "out-of-range"}}));
  EXPECT_NE(findings[0].message.find("第3测区强度<15.0"), std::string::npos) << findings[0].message;
}

// An empty appDir leaves the member's standard without a rule file, which is an error of its own.
TEST(CheckRules, MissingRuleFileIsAnError) {
  test::TempDir empty;
  Fixture fx;
  fx.calc.appDir = empty.path().string() + "/";
  auto findings = fx.Run();
  ASSERT_EQ(Ids(findings), (std::vector<Found>{{0, "rule-file"}}));
  EXPECT_EQ(findings[0].severity, Severity::Error);
  EXPECT_NE(findings[0].message.find("缺少规程文件"), std::string::npos);
}

// A time of day after the date is ignored: 2024-01-01 to 2024-03-01 is 31 + 29 = 60 days in the
// leap year, the clean age. A trailing 上午 is not accepted as a date.
TEST(CheckRules, ADateWithATimeOfDayIsADateAsThePanelShowsIt) {
  Fixture fx;
  (void)SetFieldUtf8(fx.at(0).testDate, "2024年03月01日10:20:30");
  EXPECT_TRUE(fx.Run().empty());
  EXPECT_EQ(MemberAgeInDays(fx.at(0)), 60);  // the age the reports print
  (void)SetFieldUtf8(fx.at(0).testDate, "2024年03月01日上午");
  EXPECT_EQ(Ids(fx.Run()), (std::vector<Found>{{0, "test-date"}}));
}

TEST(CheckRules, AMemberWithoutItsRulesHasOnlyTheRuleFileFinding) {
  test::TempDir empty;
  Fixture fx;
  fx.calc.appDir = empty.path().string() + "/";
  // Liaoning converts by its rule file's table: without the file nothing is converted.
  fx.at(0).standard = 2;
  fx.at(0).areaStrength[2] = 5.0f;  // as a stored result might still say
  EvaluateMember(fx.at(0), kUseStoredCorrection, fx.calc);
  // With the file missing, the evaluation leaves the member unevaluated rather than converting it.
  EXPECT_FALSE(MemberEvaluated(fx.at(0)));
  auto findings = fx.Run();
  EXPECT_EQ(Ids(findings), (std::vector<Found>{{0, "rule-file"}}));
  // Even a record whose stored strengths were not cleared gets no notice of range or grade
  // while its rule file is missing.
  fx.at(0).stdDev = 1.0f;
  fx.at(0).estimatedStrength = 5.0f;
  EXPECT_EQ(Ids(fx.Run()), (std::vector<Found>{{0, "rule-file"}}));
}

// For each format, a clean run passes. Blanking one field the format prints gives a single
// project-wide finding that names the field's label, and with no format the blank field is
// ignored.
TEST(CheckRules, ProjectFieldsFollowWhatTheFormatPrints) {
  struct Case {
    int format;
    const char* field;  // template name of a field the format prints
    const char* label;
  } cases[] = {
      {10, "commissioningParty", "委托单位"},
      {9, "testReason", "检测原因"},
      {25, "commissionDate", "委托日期"},  // a spreadsheet format
      {7, "temperature", "环境温度"},
  };
  for (const Case& c : cases) {
    Fixture fx;
    fx.request.reportFormat = c.format;
    EXPECT_TRUE(fx.Run().empty()) << c.format;
    SetProjectFieldText(fx.project, *FindProjectField(c.field), "");
    auto findings = fx.Run();
    ASSERT_EQ(Ids(findings), (std::vector<Found>{{std::nullopt, "project-fields"}})) << c.format;
    EXPECT_NE(findings[0].message.find(c.label), std::string::npos) << findings[0].message;
    // Without a format no project field is asked for.
    fx.request.reportFormat.reset();
    EXPECT_TRUE(fx.Run().empty()) << c.format;
  }
}

TEST(CheckRules, AFormatThatRefusesTheMembersSaysWhy) {
  Fixture fx;  // one member of ten areas
  fx.request.reportFormat = 33;  // a sheet of five areas a member
  auto findings = fx.Run();
  ASSERT_EQ(Ids(findings), (std::vector<Found>{{std::nullopt, "report-format"}}));
  EXPECT_EQ(findings[0].severity, Severity::Error);
  EXPECT_EQ(findings[0].message, "报告格式33不能用这些构件生成：每个构件最多5个测区，构件“构件1”有10个");
  // The sheet of ten areas takes it.
  fx.request.reportFormat = 34;
  EXPECT_TRUE(fx.Run().empty());
}

// Every rule id has a display name that differs from the id and holds no lowercase ASCII letter;
// an unknown id comes back unchanged.
TEST(CheckRules, RulesHaveChineseNamesForTheWindow) {
  for (std::string_view id : {rule::kReadings, rule::kRuleFile, rule::kTestDate, rule::kAge, rule::kAreas,
                              rule::kCarbonationCoverage, rule::kOutOfRange, rule::kBelowGrade,
                              rule::kDuplicateName, rule::kInstrument, rule::kProjectFields, rule::kBatch,
                              rule::kReportFormat}) {
    const std::string_view name = RuleName(id);
    EXPECT_NE(name, id);
    EXPECT_EQ(std::count_if(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }), 0) << name;
  }
  EXPECT_EQ(RuleName(rule::kBelowGrade), "低于设计等级");
  EXPECT_EQ(RuleName("no-such-rule"), "no-such-rule");
}

TEST(CheckRules, AFieldTheFormatDoesNotPrintMayStayBlank) {
  Fixture fx;
  fx.request.reportFormat = 10;  // prints no 环境温度
  SetProjectFieldText(fx.project, *FindProjectField("temperature"), "");
  EXPECT_TRUE(fx.Run().empty());
}

}  // namespace
}  // namespace korvane
