// Rule files that are damaged (crafted numbers, random bytes, empty) must never reach a lookup,
// and the lookups themselves stay inside their tables whatever the tables hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "calc/rule_file_reader.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_loader.h"
#include "calc/rule_table_csv.h"
#include "calc/table_lookups.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingContext;
using test::TempDir;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A sound file: linear conversion, a small pumped table.
std::unique_ptr<RuleTables> SoundRules() {
  auto t = test::LinearConversionRules();
  test::FillTable(t->pumped, {{0, 0.0f, 0.5f, 1.0f}, {10, 4.0f, 3.5f, 3.0f}, {40, 1.0f, 0.5f, 0.3f}});
  return t;
}

struct Damage {
  const char* name;
  void (*apply)(RuleTables&);
  const char* reasonPart;  // what the reader's reason must mention
};

const Damage kDamages[] = {
    {"PumpedHeaderHuge", [](RuleTables& t) { t.pumped.cell(0, 1) = -3e38f; }, "T4"},
    {"PumpedHeaderNaN", [](RuleTables& t) { t.pumped.cell(0, 1) = kNaN; }, "有限数"},
    {"ConversionKeysHuge",
     [](RuleTables& t) {
       t.conversion.cell(1, 0) = -1e20f;
       t.conversion.cell(2, 0) = -1e20f + 1.8e13f;
     },
     "首列值"},
    {"ConversionStepHuge", [](RuleTables& t) { t.conversion.cell(2, 0) = -4e20f; }, "T1"},
    {"KeysNotIncreasing", [](RuleTables& t) { t.conversion.cell(5, 0) = t.conversion.cell(4, 0); },
     "未递增"},
    {"UnequalStep", [](RuleTables& t) { t.conversion.cell(5, 0) += 0.1f; }, "等间距"},
    {"CellInfinite", [](RuleTables& t) { t.conversion.cell(30, 3) = kInf; }, "有限数"},
    {"DepthBeyondBounds", [](RuleTables& t) { t.conversion.cell(0, 2) = 500.0f; }, "碳化深度"},
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedRuleFile : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRuleFile, IsRefusedAndEvaluatesAsAMissingFile) {
  TempDir dir;
  TempDir noRules;
  auto tables = SoundRules();
  GetParam().apply(*tables);
  // The national pumped file and the user's curve: one read by standard 5 pumped, one by 9.
  test::WriteRules(dir.path().string(), "全国新版.CALC", *tables);
  test::WriteRules(dir.path().string(), "专用规程.CALC", *tables);
  const std::string path = dir.path().string() + "/Info/全国新版.CALC";

  auto read = test::EmptyRuleTables();
  Status status = ReadRuleFile(path, *read);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find(GetParam().reasonPart), std::string::npos) << status.error();

  // Members evaluate exactly as with no rule file at all, with a message naming the file and
  // the fault.
  for (int standard : {5, 9}) {
    RecordingContext rc(dir.path().string());
    RecordingContext without(noRules.path().string());
    MemberRecord m = test::MemberWithRebounds(standard, {300, 352, 418}, 4);
    m.pumped = 1;
    MemberRecord reference = m;
    EvaluateMember(m, kUseStoredCorrection, rc.ctx);
    EvaluateMember(reference, kUseStoredCorrection, without.ctx);
    EXPECT_EQ(std::memcmp(&m, &reference, sizeof m), 0) << "standard " << standard;
    ASSERT_EQ(rc.statuses->size(), 1u);
    EXPECT_NE(rc.statuses->front().find(GetParam().reasonPart), std::string::npos);
    EXPECT_NE(rc.statuses->front().find("错误："), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, DamagedRuleFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedRuleFile, RandomBytesTruncationAndEmptyFilesAreRefused) {
  TempDir dir;
  const std::string path = dir.file("x.CALC");
  auto t = test::EmptyRuleTables();

  test::WriteBytes(path, "", 0);
  Status empty = ReadRuleFile(path, *t);
  ASSERT_FALSE(empty.ok());
  EXPECT_NE(empty.error().find("文件为空"), std::string::npos);

  std::vector<char> good = RuleFileImage(*SoundRules());
  ASSERT_TRUE((test::WriteBytes(path, good), ReadRuleFile(path, *t).ok()));
  test::WriteBytes(path, std::vector<char>(good.begin(), good.end() - 3));
  Status cut = ReadRuleFile(path, *t);
  ASSERT_FALSE(cut.ok());
  EXPECT_NE(cut.error().find("文件不完整"), std::string::npos);

  std::mt19937 random(20261213);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<char> bytes(static_cast<std::size_t>(random() % 20000));
    for (char& b : bytes) b = static_cast<char>(random());
    test::WriteBytes(path, bytes);
    EXPECT_FALSE(ReadRuleFile(path, *t).ok()) << "trial " << trial;
  }
}

TEST(DamagedRuleFile, CountsBeyondTheCapacityAreRefusedButStillReadSafely) {
  TempDir dir;
  auto tables = SoundRules();
  std::vector<char> bytes = RuleFileImage(*tables);
  // T1's column count byte at 110 claims 20 columns; the rest of the file shifts accordingly.
  bytes[110] = 20;
  bytes.resize(bytes.size() + 4 * 2 * (tables->conversion.lastRow + 1), 0);
  test::WriteBytes(dir.file("big.CALC"), bytes);
  auto t = test::EmptyRuleTables();
  Status status = ReadRuleFile(dir.file("big.CALC"), *t);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("超出其容量"), std::string::npos) << status.error();
  EXPECT_EQ(t->conversion.columns, ConversionTable::kColumnCapacity);
}

// The lookups are the last line: tables that never passed the reader (built in memory) with
// absurd numbers give some finite value and stay inside the table.
TEST(LookupsOnAbsurdTables, StayInsideTheTable) {
  const float absurd[] = {kNaN, kInf, -kInf, -3e38f, 3e38f, 1e20f, -1e20f, 0.0f};
  for (float v : absurd) {
    auto t = SoundRules();
    t->pumped.cell(0, 1) = v;
    t->pumped.cell(0, 2) = v;
    t->conversion.cell(0, 1) = v;
    t->conversion.cell(2, 0) = v;
    t->angle = {};
    test::FillTable(t->angle, {{0, 0, 0}, {20, 1, 1}, {v, 2, 2}, {40, 3, 3}});
    for (double x : {-1e30, -5.0, 0.0, 12.3, 30.0, 45.6, 1e30}) {
      for (double d : {-1.0, 0.0, 0.75, 3.0, 6.0, 1e9}) {
        // The pumped table's values lie between 0.3 and 4.0: whatever column the header
        // leads to, the value comes from inside the table (or there is no correction).
        const double p = LookupPumpedCorrection(*t, x, d, true);
        EXPECT_TRUE(p == 0.0 || (p >= 0.3 && p <= 4.0)) << v << " " << x << " " << d << " " << p;
        (void)LookupConversion(*t, x, d, 60.0);  // the sanitizers watch its index arithmetic
      }
      (void)LookupAngleCorrection(*t, x, 1);
    }
  }
}

TEST(RuleTableCsv, HugeKeysAreRefusedNamingTheCell) {
  auto t = test::EmptyRuleTables();
  Status status = ReadRuleTableCsv(
      "x,0,1,2\n-100000000000000000000,10,11,12\n100000000000000000000,20,21,22\n30,1,2,3\n",
      RuleTableKind::Conversion, *t);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().find("row 1 (line 2), column 0"), std::string::npos) << status.error();
  Status nan = ReadRuleTableCsv("x,0,1\n20,nan,1\n20.2,1,1\n", RuleTableKind::Conversion, *t);
  EXPECT_FALSE(nan.ok());
}

}  // namespace
}  // namespace korvane
