// The rule-file layout, the loader's edge cases and the cache, with real files on disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "calc/calc_test_support.h"
#include "calc/evaluate_member.h"
#include "calc/rule_cache.h"
#include "calc/rule_file_reader.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_loader.h"
#include "records/file_io.h"
#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RecordingContext;
using test::TempDir;

// One table block with any counts, as a file may hold it.
void AppendRawBlock(std::vector<char>& out, int columns, int lastRow,
                    const std::function<float(int, int)>& cell) {
  // Writes a 16-byte header. Byte 0 holds the column count as a single byte. Bytes 4 and 5 hold
  // lastRow as a host-order 16-bit value. Bytes 8 to 15 hold the two floats a = 1.5 and b = -2.5,
  // and the other bytes are zero. Then come lastRow + 1 rows of `columns` floats each, row 0
  // included, in row-major order with no padding.
  const std::size_t pos = out.size();
  out.resize(pos + 16, 0);
  out[pos] = static_cast<char>(columns);
  const uint16_t r = static_cast<uint16_t>(lastRow);
  std::memcpy(out.data() + pos + 4, &r, 2);
  const float a = 1.5f, b = -2.5f;
  std::memcpy(out.data() + pos + 8, &a, 4);
  std::memcpy(out.data() + pos + 12, &b, 4);
  for (int row = 0; row <= lastRow; ++row) {
    for (int c = 0; c < columns; ++c) {
      const float v = cell(row, c);
      const char* p = reinterpret_cast<const char*>(&v);
      out.insert(out.end(), p, p + 4);
    }
  }
}

// The name area is 110 bytes: up to 15 bytes of name, then zeros. The first table block starts at
// offset 110.
std::vector<char> RawFile(const std::string& name15) {
  std::vector<char> out(110, 0);
  std::memcpy(out.data(), name15.data(), std::min<std::size_t>(15, name15.size()));
  return out;
}

// The tables as the layout places them, without the checks a load applies (the cells here
// are position codes, not numbers a table could hold).
RuleFileShape ReadRaw(const std::string& path, RuleTables& tables) {
  // The UniqueFd closes the descriptor. A failed open only records a test failure; the invalid
  // descriptor is still handed to ReadRuleTables.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  EXPECT_TRUE(fd.valid()) << path;
  return ReadRuleTables(fd.get(), tables);
}

// Each cell holds its own position. For example, Code(1, 201, 12) = 100000 + 20100 + 12 = 120112.
// Every code here stays below 2^24, so it is exact as a float, and columns stay below 100, so
// codes never collide.
float Code(int table, int row, int column) {
  return static_cast<float>(table * 100000 + row * 100 + column);
}

TEST(RuleFileLayout, SecondTableFollowsTheFirstTablesCells) {
  TempDir dir;
  std::vector<char> bytes = RawFile("TESTRULES");
  AppendRawBlock(bytes, 13, 201, [](int r, int c) { return Code(1, r, c); });
  ASSERT_EQ(bytes.size(), 10630u);  // T2's header: 126 + 4 * 13 * 202
  AppendRawBlock(bytes, 10, 3, [](int r, int c) { return Code(2, r, c); });
  AppendRawBlock(bytes, 4, 2, [](int r, int c) { return Code(3, r, c); });
  AppendRawBlock(bytes, 3, 1, [](int r, int c) { return Code(4, r, c); });
  test::WriteBytes(dir.file("a.CALC"), bytes);

  auto t = test::EmptyRuleTables();
  // complete is true because every cell the four headers call for is in the file.
  EXPECT_TRUE(ReadRaw(dir.file("a.CALC"), *t).complete);
  EXPECT_EQ(std::string(t->name.data(), 9), "TESTRULES");
  EXPECT_EQ(t->conversion.columns, 13);
  EXPECT_EQ(t->conversion.lastRow, 201);
  EXPECT_EQ(t->conversion.a, 1.5f);
  EXPECT_EQ(t->conversion.b, -2.5f);
  EXPECT_EQ(t->conversion.cell(201, 12), Code(1, 201, 12));
  EXPECT_EQ(t->angle.columns, 10);
  EXPECT_EQ(t->angle.lastRow, 3);
  EXPECT_EQ(t->angle.cell(3, 9), Code(2, 3, 9));
  EXPECT_EQ(t->surface.cell(2, 3), Code(3, 2, 3));
  EXPECT_EQ(t->pumped.cell(1, 2), Code(4, 1, 2));
  // The writer produces the same bytes from the tables.
  EXPECT_EQ(RuleFileImage(*t), bytes);
}

TEST(RuleFileLayout, CountsAboveTheCapacityAreCut) {
  TempDir dir;
  std::vector<char> bytes = RawFile("BIG");
  // Each of the first three blocks exceeds its capacity in both columns and rows.
  AppendRawBlock(bytes, 20, 600, [](int r, int c) { return Code(1, r, c); });  // 601 x 20
  AppendRawBlock(bytes, 16, 1200, [](int r, int c) { return Code(2, r, c); });  // 1201 x 16
  AppendRawBlock(bytes, 12, 700, [](int r, int c) { return Code(3, r, c); });
  AppendRawBlock(bytes, 4, 2, [](int r, int c) { return Code(4, r, c); });
  test::WriteBytes(dir.file("big.CALC"), bytes);

  auto t = test::EmptyRuleTables();
  const RuleFileShape shape = ReadRaw(dir.file("big.CALC"), *t);
  // The shape reports the counts exactly as the file gives them, before any cut.
  EXPECT_EQ(shape.blocks[0].columns, 20u);
  EXPECT_EQ(shape.blocks[1].lastRow, 1200u);
  // Such a file is damaged for every load.
  Status checked = ReadRuleFile(dir.file("big.CALC"), *t);
  ASSERT_FALSE(checked.ok());
  EXPECT_NE(checked.error().find("超出其容量"), std::string::npos) << checked.error();
  EXPECT_EQ(t->conversion.columns, 18);
  EXPECT_EQ(t->conversion.lastRow, 511);
  EXPECT_EQ(t->conversion.cell(511, 17), Code(1, 511, 17));
  EXPECT_EQ(t->conversion.cell(7, 0), Code(1, 7, 0));
  EXPECT_EQ(t->angle.columns, 14);
  EXPECT_EQ(t->angle.lastRow, 999);
  EXPECT_EQ(t->angle.cell(999, 13), Code(2, 999, 13));
  EXPECT_EQ(t->surface.columns, 10);
  EXPECT_EQ(t->surface.lastRow, 599);
  EXPECT_EQ(t->surface.cell(599, 9), Code(3, 599, 9));
  // The next table is found from the counts the file gives.
  EXPECT_EQ(t->pumped.columns, 4);
  // The pumped block was found after skipping 601 × 20, 1201 × 16 and 701 × 12 floats, the file's
  // full counts.
  EXPECT_EQ(t->pumped.lastRow, 2);
  EXPECT_EQ(t->pumped.cell(2, 3), Code(4, 2, 3));
}

TEST(RuleFileLayout, AFileThatEndsEarlyLeavesTheRestZero) {
  TempDir dir;
  std::vector<char> full = RawFile("SHORT");
  AppendRawBlock(full, 3, 2, [](int r, int c) { return Code(1, r, c); });
  // Offset where the second block's header begins.
  const std::size_t t2 = full.size();
  AppendRawBlock(full, 3, 4, [](int r, int c) { return Code(2, r, c); });

  // Cut inside T2's cells: row 1 complete, row 2 only one cell.
  std::vector<char> bytes(full.begin(), full.begin() + t2 + 16 + 4 * (3 + 3 + 1));
  // Cut after T2's header plus 7 cells, which is row 0 and row 1 (3 cells each) and the first cell
  // of row 2.
  test::WriteBytes(dir.file("s.CALC"), bytes);
  auto t = test::EmptyRuleTables();
  // Cells that were read keep their codes. Every cell past the cut is 0. The header's counts are
  // kept, and the tables after it stay empty.
  EXPECT_FALSE(ReadRaw(dir.file("s.CALC"), *t).complete);
  EXPECT_EQ(t->conversion.cell(2, 2), Code(1, 2, 2));
  EXPECT_EQ(t->angle.columns, 3);
  EXPECT_EQ(t->angle.lastRow, 4);
  EXPECT_EQ(t->angle.cell(1, 2), Code(2, 1, 2));
  EXPECT_EQ(t->angle.cell(2, 0), Code(2, 2, 0));
  EXPECT_EQ(t->angle.cell(2, 1), 0.0f);
  EXPECT_EQ(t->angle.cell(4, 2), 0.0f);
  EXPECT_EQ(t->surface.columns, 0);
  EXPECT_EQ(t->pumped.lastRow, 0);

  // Cut inside T2's header: the column count is there, the row index is not.
  bytes.assign(full.begin(), full.begin() + t2 + 3);
  // Only bytes 0 to 2 of the header are present, so the column byte (3) is read while lastRow
  // stays 0.
  test::WriteBytes(dir.file("h.CALC"), bytes);
  EXPECT_FALSE(ReadRaw(dir.file("h.CALC"), *t).complete);
  EXPECT_EQ(t->angle.columns, 3);
  EXPECT_EQ(t->angle.lastRow, 0);

  // Only part of the name.
  test::WriteBytes(dir.file("n.CALC"), "AB", 2);
  // A two-byte file holds part of the name only. The checked load fails too.
  EXPECT_FALSE(ReadRaw(dir.file("n.CALC"), *t).complete);
  EXPECT_FALSE(ReadRuleFile(dir.file("n.CALC"), *t).ok());
  // The tables still held the earlier reads' contents. After this read the name keeps the two
  // bytes with NUL after them, and the conversion table is empty.
  EXPECT_EQ(t->name[0], 'A');
  EXPECT_EQ(t->name[2], '\0');
  EXPECT_EQ(t->conversion.columns, 0);
}

// Tables a test can recognise after a load.
std::unique_ptr<RuleTables> MarkedTables(float mark) {
  // The 15 name bytes and the angle rows at 20 and 30 are filled with the mark, so cell(1, 1) and
  // cell(2, 2) read back the mark after a load.
  auto t = test::LinearConversionRules();
  std::memcpy(t->name.data(), "FILE-NAME-BYTES", 15);
  test::FillTable(t->angle, {{0, 0, 0}, {20, mark, mark}, {30, mark, mark}});
  return t;
}

class LoaderTest : public ::testing::Test {
 protected:
  TempDir dir;
  // The temporary folder serves as the application folder for every LoaderTest.
  RecordingContext rc{dir.path().string()};
  std::string app() const { return dir.path().string(); }
};

TEST_F(LoaderTest, NationalNonPumpedIsNamedUnified) {
  test::WriteRules(app(), "全国旧版.CALC", *MarkedTables(1.0f));
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  // Standard 5 without pumping reads 全国旧版 but names the tables with the GBK bytes of 统一新版, ended
  // by a NUL.
  ASSERT_TRUE(LoadRules(5, pumped, 0, rc.ctx, *t).ok());
  auto gbk = Utf8ToGbk("统一新版");
  ASSERT_TRUE(gbk.ok());
  EXPECT_EQ(std::string(t->name.data(), gbk->size()), *gbk);
  EXPECT_EQ(t->name[gbk->size()], '\0');
  EXPECT_EQ(t->angle.cell(1, 1), 1.0f);
  // The transport standard reads the same file under the file's own name.
  ASSERT_TRUE(LoadRules(1, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(std::string(t->name.data(), 15), "FILE-NAME-BYTES");
}

TEST_F(LoaderTest, PumpedFlagClearedForStandards13To16) {
  // For 13 to 16 the pumped flag is set to 0 even though the load fails for lack of a file.
  // Standard 17 keeps the flag.
  for (int standard : {13, 14, 15, 16}) {
    uint8_t pumped = 1;
    auto t = test::EmptyRuleTables();
    EXPECT_FALSE(LoadRules(standard, pumped, 0, rc.ctx, *t).ok());
    EXPECT_EQ(pumped, 0) << standard;
  }
  uint8_t pumped = 1;
  auto t = test::EmptyRuleTables();
  EXPECT_FALSE(LoadRules(17, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(pumped, 1);
  // The status message starts with CRLF and names the full path under Info/.
  EXPECT_EQ(rc.statuses->front(), "\r\n读取规程文件:" + app() + "/Info/福建卵石.CALC错误。");
}

TEST_F(LoaderTest, AMissingFileFailsAtOnceWithOneMessage) {
  auto t = MarkedTables(2.0f);  // whatever the caller held is emptied
  uint8_t pumped = 0;
  // A missing file makes no waits and gives one status. The returned error is the same message
  // without the leading CRLF. The tables are emptied, and the range becomes 10 to 40 for standard
  // 16.
  Status s = LoadRules(16, pumped, 0, rc.ctx, *t);
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(*rc.waits, 0);
  ASSERT_EQ(rc.statuses->size(), 1u);
  EXPECT_EQ((*rc.statuses)[0], "\r\n读取规程文件:" + app() + "/Info/重庆卵石.CALC错误。");
  EXPECT_EQ(s.error(), "读取规程文件:" + app() + "/Info/重庆卵石.CALC错误。");
  EXPECT_EQ(t->conversion.columns, 0);
  EXPECT_EQ(t->angle.lastRow, 0);
  EXPECT_EQ(rc.ctx.strengthLow, 10.0);
  EXPECT_EQ(rc.ctx.strengthHigh, 40.0);
}

TEST_F(LoaderTest, AFileThatExistsButCannotBeOpenedIsTriedFiveTimes) {
  std::filesystem::create_directories(app() + "/Info");
  // A link to itself exists but can never be opened, even with every permission.
  ASSERT_EQ(::symlink("专用规程.CALC", (app() + "/Info/专用规程.CALC").c_str()), 0);
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  EXPECT_FALSE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(*rc.waits, 5);
  EXPECT_EQ(rc.statuses->size(), 1u);
}

TEST_F(LoaderTest, AFolderInPlaceOfTheFileFailsAtOnce) {
  // A folder is not retried: no waits and one message.
  std::filesystem::create_directories(app() + "/Info/专用规程.CALC");
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  EXPECT_FALSE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(*rc.waits, 0);
  EXPECT_EQ(rc.statuses->size(), 1u);
}

TEST_F(LoaderTest, AWriteProtectedFileLoads) {
  test::WriteRules(app(), "专用规程.CALC", *MarkedTables(3.0f));
  // Read-only permissions still load, so a load needs read access only.
  ASSERT_EQ(::chmod((app() + "/Info/专用规程.CALC").c_str(), 0444), 0);
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  EXPECT_TRUE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(t->angle.cell(2, 2), 3.0f);
}

TEST_F(LoaderTest, SurfaceDigitAndRange) {
  test::WriteRules(app(), "北京规程2.CALC", *MarkedTables(4.0f));
  test::WriteRules(app(), "深圳规程2.CALC", *MarkedTables(5.0f));
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  // Surface digit 2 picks 北京规程2 for standard 0 and 深圳规程2 for standard 26.
  ASSERT_TRUE(LoadRules(0, pumped, 2, rc.ctx, *t).ok());
  EXPECT_EQ(t->angle.cell(1, 1), 4.0f);
  EXPECT_EQ(rc.ctx.strengthLow, 10.0);  // the file was read: 10-60 whatever the standard
  EXPECT_EQ(rc.ctx.strengthHigh, 60.0);
  ASSERT_TRUE(LoadRules(26, pumped, 2, rc.ctx, *t).ok());
  EXPECT_EQ(t->angle.cell(1, 1), 5.0f);
  // After a failed load the range depends on the standard: 15 to 60 for standard 0, and an upper
  // bound of 80 for standard 26.
  EXPECT_FALSE(LoadRules(0, pumped, 1, rc.ctx, *t).ok());
  EXPECT_EQ(rc.statuses->back(), "\r\n读取规程文件:" + app() + "/Info/北京规程1.CALC错误。");
  EXPECT_EQ(rc.ctx.strengthLow, 15.0);
  EXPECT_EQ(rc.ctx.strengthHigh, 60.0);
  EXPECT_FALSE(LoadRules(26, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(rc.ctx.strengthHigh, 80.0);
}

TEST_F(LoaderTest, AfterAGoodLoadTheRangeIsTenToSixty) {
  test::WriteRules(app(), "重庆卵石.CALC", *MarkedTables(1.0f));
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  ASSERT_TRUE(LoadRules(16, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(rc.ctx.strengthLow, 10.0);
  EXPECT_EQ(rc.ctx.strengthHigh, 60.0);
  std::filesystem::remove(app() + "/Info/重庆卵石.CALC");
  EXPECT_FALSE(LoadRules(16, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(rc.ctx.strengthHigh, 40.0);
}

TEST_F(LoaderTest, EveryEvaluationOfAMemberWithoutRulesShowsTheMessage) {
  // Standard 17's file is absent, so each evaluation reports again; there is no once-only message.
  // The strengths stay negative, with -1 meaning not evaluated.
  MemberRecord m = test::MemberWithRebounds(17, {300, 310}, 0);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EvaluateMember(m, kUseStoredCorrection, rc.ctx);
  EXPECT_EQ(rc.statuses->size(), 2u);
  // Its conversion is the file's table: without it the member has no strengths at all.
  EXPECT_FALSE(MemberEvaluated(m));
  EXPECT_LT(m.convertedStrength[0], 0.0f);
  EXPECT_FLOAT_EQ(m.meanStrength, -1.0f);
  EXPECT_FLOAT_EQ(m.estimatedStrength, -1.0f);
}

// Conversion, angle, surface and pumped tables all in use.
std::unique_ptr<RuleTables> RulesWithEverything() {
  // The angle table has nine correction columns, the surface table two, and the pumped table four
  // depth columns starting at 0. Each table is keyed by rows at 20, 35 and 50 (or 10 and 40).
  auto t = test::LinearConversionRules();
  test::FillTable(t->angle, {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                             {20, -6.0f, -5.0f, -4.0f, -3.0f, 0, 2.5f, 3.0f, 3.5f, 4.0f},
                             {35, -4.5f, -3.8f, -3.3f, -2.3f, 0, 1.8f, 2.3f, 2.8f, 3.3f},
                             {50, -3.5f, -3.0f, -2.5f, -1.5f, 0, 1.0f, 1.5f, 2.0f, 2.5f}});
  test::FillTable(t->surface, {{0, 0, 0, 0}, {20, 0, 2.5f, -3.0f}, {35, 0, 1.0f, -1.5f},
                               {50, 0, 0.0f, 0.0f}});
  test::FillTable(t->pumped, {{0, 0.0f, 0.5f, 1.0f, 1.5f},
                              {10, 4.0f, 3.5f, 3.0f, 2.5f},
                              {40, 1.0f, 0.5f, 0.3f, 0.1f}});
  return t;
}

// Members of several standards and cases over a set of rule files.
std::vector<MemberRecord> VariedMembers() {
  // The members are deterministic. Rebounds are 250 + (seed·37 + i·13) mod 200, so they fall
  // between 250 and 449. Pumped, angle and surface cycle with the seed, and seed 2 also uses table
  // lookup.
  std::vector<MemberRecord> out;
  int seed = 0;
  for (int standard : {9, 5, 5, 27, 13, 2, 9, 5}) {
    std::vector<long> rm;
    for (int i = 0; i < 12; ++i) rm.push_back(250 + (seed * 37 + i * 13) % 200);
    MemberRecord m = test::MemberWithRebounds(standard, rm, (seed * 3) % 20);
    m.pumped = static_cast<uint8_t>(seed % 2);
    m.angle = static_cast<uint8_t>(seed % 9);
    m.surface = static_cast<uint8_t>(seed % 3);
    if (seed == 2) m.tableLookup = 1;
    out.push_back(m);
    ++seed;
  }
  return out;
}

TEST_F(LoaderTest, ResultsAreIdenticalWithAndWithoutTheCache) {
  auto rules = RulesWithEverything();
  // The same rules are written under four names, so only the file chosen differs between
  // standards.
  for (const char* f : {"专用规程.CALC", "全国旧版.CALC", "全国新版.CALC", "福建卵石.CALC"}) {
    test::WriteRules(app(), f, *rules);
  }
  // 辽宁规程 (standard 2) has no file: failures must not be cached either.
  RecordingContext cached(app());
  cached.ctx.cache = std::make_shared<RuleCache>();
  const auto members = VariedMembers();
  for (int pass = 0; pass < 2; ++pass) {
    for (const MemberRecord& original : members) {
      MemberRecord a = original, b = original;
      EvaluateMember(a, kUseStoredCorrection, rc.ctx);
      EvaluateMember(b, kUseStoredCorrection, cached.ctx);
      // The whole record is compared byte for byte, so every stored result must match between the
      // uncached and cached evaluations.
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "standard " << int(original.standard);
      EXPECT_EQ(rc.ctx.strengthHigh, cached.ctx.strengthHigh);
    }
  }
  EXPECT_EQ(*rc.statuses, *cached.statuses);
  // Standard 2's member fails once in each pass. Two messages show the failure was not cached.
  EXPECT_EQ(cached.statuses->size(), 2u);
  EXPECT_GT(cached.ctx.cache->hits(), 0);
}

TEST_F(LoaderTest, TheCacheReadsAChangedFileAgain) {
  test::WriteRules(app(), "专用规程.CALC", *MarkedTables(1.0f));
  rc.ctx.cache = std::make_shared<RuleCache>();
  auto t = test::EmptyRuleTables();
  uint8_t pumped = 0;
  ASSERT_TRUE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  // The second load of the unchanged file is served from the cache, giving one hit.
  ASSERT_TRUE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(rc.ctx.cache->hits(), 1);
  EXPECT_EQ(t->angle.cell(1, 1), 1.0f);
  // Replace the file (a new file, as the writer renames over the old one).
  test::WriteRules(app(), "专用规程.CALC", *MarkedTables(7.0f));
  // The file was replaced, so the cache reads it again and returns the new mark.
  ASSERT_TRUE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  EXPECT_EQ(t->angle.cell(1, 1), 7.0f);
  std::filesystem::remove(app() + "/Info/专用规程.CALC");
  EXPECT_FALSE(LoadRules(9, pumped, 0, rc.ctx, *t).ok());
  // A failed load leaves the tables emptied, not holding the cached contents.
  EXPECT_EQ(t->angle.cell(1, 1), 0.0f);
}

}  // namespace
}  // namespace korvane
