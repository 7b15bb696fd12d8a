/*
 * Checks the batch command against BatchStatistics and BatchEstimate run in-process on the same
 * demo file. For each member choice and setting, the JSON must equal the in-process numbers
 * exactly, and the text output must use the panel's decimals. A member converting below the
 * curve's range must blank the statistics and estimates and give a reason. Bad choices must be
 * refused, with exit code 1 for indices and 2 for option misuse.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "calc/batch_evaluation.h"
#include "calc/load_evaluation.h"
#include "cli/cli_process.h"
#include "document/document.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;


// Maps each BatchValue state to its JSON form: not computed and out of range print null, a
// rejected value prints the string --, and a value prints its number.
void ExpectValue(const nlohmann::json& j, const BatchValue& v) {
  switch (v.state) {
    case BatchValue::State::NotComputed:
    case BatchValue::State::OutOfRange: EXPECT_TRUE(j.is_null()) << j; break;
    case BatchValue::State::Rejected: EXPECT_EQ(j, "--"); break;
    case BatchValue::State::Value: EXPECT_EQ(j.get<double>(), v.value); break;
  }
}

TEST(CliBatch, JsonMatchesTheBatchEvaluationForEveryBasis) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "10", "--seed", "4"}).exitCode, 0);
  // Loading in process gives the reference numbers that the CLI output must equal.
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  std::span<const MemberRecord> records(doc.members().data(), 10);

  // ticked is the sorted index set the choice should select, so --members 5,0,2 selects 0, 2 and
  // 5. settings lists basis, confidence and quantile, and the defaults are all zero.
  struct Case {
    std::vector<std::string> choice;
    std::vector<int> ticked;
    BatchSettings settings;
  } cases[] = {
      {{"--all"}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0}},
      {{"--members", "5,0,2"}, {0, 2, 5}, {0, 0, 0}},
      {{"--members", "0,1,2", "--basis", "1", "--quantile", "1"}, {0, 1, 2}, {1, 0, 1}},
      {{"--members", "3,4", "--basis", "2", "--confidence", "2"}, {3, 4}, {2, 2, 0}},
      {{"--members", "7", "--basis", "1", "--confidence", "1", "--quantile", "1"}, {7}, {1, 1, 1}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"batch", dir.file("d.KVRA"), "--json"};
    args.insert(args.end(), c.choice.begin(), c.choice.end());
    auto run = RunCli(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    auto stats = BatchStatistics(records, c.ticked);
    ASSERT_TRUE(stats.has_value());
    auto estimate = BatchEstimate(*stats, c.settings);
    EXPECT_EQ(j["areaCount"], stats->areaCount);
    EXPECT_EQ(j["coreCount"], stats->coreCount);
    // Doubles are compared exactly, so the JSON must print them without rounding.
    EXPECT_EQ(j["correction"].get<double>(), stats->correction);
    EXPECT_EQ(j["min"].get<double>(), stats->minimum);
    EXPECT_EQ(j["max"].get<double>(), stats->maximum);
    EXPECT_EQ(j["mean"].get<double>(), stats->mean);
    EXPECT_EQ(j["stdDev"].get<double>(), stats->stdDev);
    ExpectValue(j["estimated"], estimate.estimated);
    ExpectValue(j["upper"], estimate.upper);
    ExpectValue(j["lower"], estimate.lower);
    // Basis 0 gives a single estimate and no upper bound; bases 1 and 2 give bounds and no
    // estimate.
    if (c.settings.basis == 0) {
      EXPECT_TRUE(j["upper"].is_null());
    } else {
      EXPECT_TRUE(j["estimated"].is_null());
    }
  }
}

TEST(CliBatch, TextShowsThePanelFormats) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "5"}).exitCode, 0);
  auto run = RunCli({"batch", dir.file("d.KVRA"), "--members", "0,1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  auto stats = BatchStatistics(std::span<const MemberRecord>(doc.members().data(), 5),
                               std::vector<int>{0, 1});
  char expected[64];
  // The mean is shown to one decimal and the standard deviation to two.
  std::snprintf(expected, sizeof expected, "平均值: %.1f\n标准差: %.2f\n", stats->mean, stats->stdDev);
  EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("测区数: " + std::to_string(stats->areaCount) + "\n"), std::string::npos);
  EXPECT_NE(run.out.find("推定值: "), std::string::npos);
  // The default basis shows no upper-limit line.
  EXPECT_EQ(run.out.find("上限值"), std::string::npos);
}

// The demonstration members and one more whose areas all convert below the curve's range.
TEST(CliBatch, AMemberBelowTheRangeLeavesTheBatchWithoutEstimate) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "10", "--seed", "4"}).exitCode, 0);
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  MemberRecord low = doc.members().ElementAt(0);
  for (auto& area : low.readings) {
    // A reading of 14 everywhere puts every area of the copy below 10.0 after conversion, as the
    // loop below asserts.
    for (auto& r : area) r = 14;  // far below the first rebound of every table
  }
  doc.AppendMember(low);
  // The copy goes to a second file, so d.KVRA keeps its ten members.
  ASSERT_TRUE(doc.WriteMemberFile(dir.file("e.KVRA")));
  Document extended = test::LoadEvaluatedInProcess(dir.file("e.KVRA"));
  ASSERT_EQ(extended.members().GetSize(), 11);
  const MemberRecord& added = extended.members().ElementAt(10);
  for (int i = 0; i < added.areaCount; ++i) ASSERT_LT(added.convertedStrength[i], 10.0f) << i;

  auto before = RunCli({"batch", dir.file("d.KVRA"), "--all", "--json"});
  ASSERT_EQ(before.exitCode, 0) << before.err;
  auto demo = nlohmann::json::parse(before.out);
  // The demonstration batch is in range (its basis-0 estimate may be rejected for its spread).
  ASSERT_EQ(demo["belowRange"], 0) << before.out;
  ASSERT_TRUE(demo["mean"].is_number()) << before.out;
  auto interval = RunCli({"batch", dir.file("d.KVRA"), "--all", "--json", "--basis", "2"});
  ASSERT_TRUE(nlohmann::json::parse(interval.out)["upper"].is_number()) << interval.out;

  // For every basis, one below-range member voids the batch. The area count still adds up,
  // belowRange counts the added areas and the minimum prints as <10.0, while mean, deviation and
  // all estimates are null and a reason is given.
  for (const char* basis : {"0", "1", "2"}) {
    SCOPED_TRACE(basis);
    auto run = RunCli({"batch", dir.file("e.KVRA"), "--all", "--json", "--basis", basis});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto j = nlohmann::json::parse(run.out);
    EXPECT_EQ(j["areaCount"], demo["areaCount"].get<int>() + added.areaCount);
    EXPECT_EQ(j["belowRange"], added.areaCount);
    EXPECT_EQ(j["min"], "<10.0");
    EXPECT_TRUE(j["mean"].is_null());
    EXPECT_TRUE(j["stdDev"].is_null());
    EXPECT_TRUE(j["estimated"].is_null());
    EXPECT_TRUE(j["upper"].is_null());
    EXPECT_TRUE(j["lower"].is_null());
    EXPECT_EQ(j["reason"], "不能按批推定：测区强度超出换算范围");
  }
  auto text = RunCli({"batch", dir.file("e.KVRA"), "--all"});
  ASSERT_EQ(text.exitCode, 0) << text.err;
  // The text form shows the same, with --- for each blank value.
  for (const char* line : {"最小值: <10.0\n", "平均值: ---\n", "标准差: ---\n", "推定值: ---\n",
                           "不能按批推定：测区强度超出换算范围\n"}) {
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  }

  // Without the added member the batch is the demonstration batch, number for number.
  auto without = RunCli({"batch", dir.file("e.KVRA"), "--members", "0,1,2,3,4,5,6,7,8,9", "--json"});
  ASSERT_EQ(without.exitCode, 0) << without.err;
  // Choosing the ten original members of the extended file must reproduce the earlier output byte
  // for byte.
  EXPECT_EQ(without.out, before.out);
  auto stats = BatchStatistics(std::span<const MemberRecord>(doc.members().data(), 10),
                               std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(stats.has_value());
  EXPECT_EQ(demo["mean"].get<double>(), stats->mean);
  EXPECT_EQ(demo["stdDev"].get<double>(), stats->stdDev);
  EXPECT_EQ(demo["min"].get<double>(), stats->minimum);
}

// Index problems exit 1: an index past the three members, a token that is neither index nor range,
// a range reaching index 3, and a backward range. Option misuse exits 2: both or neither of
// --members and --all, basis 3, and a quantile that is not a number.
TEST(CliBatch, BadChoicesAreRefused) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "3"}).exitCode, 0);
  struct Case {
    std::vector<std::string> extra;
    int exitCode;
    std::string errPart;
  } cases[] = {
      {{"--members", "0,3"}, 1, "member index 3 does not exist"},
      {{"--members", "0,x"}, 1, "neither an index nor a range"},
      {{"--members", "0-3"}, 1, "member index 3 does not exist"},
      {{"--members", "2-1"}, 1, "runs backwards"},
      {{"--members", "0", "--all"}, 2, "either --members or --all"},
      {{}, 2, "either --members or --all"},
      {{"--all", "--basis", "3"}, 2, "outside"},
      {{"--all", "--quantile", "a"}, 2, "not a whole number"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"batch", dir.file("d.KVRA")};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace korvane
