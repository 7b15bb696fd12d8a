/*
 * Tests the evaluate command against the in-process evaluation of the same file. JSON output must
 * carry every stored member and area result exactly, --write must recompute results overwritten in
 * the file, --csv must give one row per test area, and failures must leave no output file behind.
 * Each test first creates a project with the demo command, then loads it through
 * test::LoadEvaluatedInProcess to get the values the output is compared with.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "calc/carbonation.h"
#include "calc/load_evaluation.h"
#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "document/document.h"
#include "records/gbk_text.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::RunCli;
using test::TempDir;


// Narrows the JSON double to float so that EXPECT_EQ compares it with the stored float; this
// relies on the printed value reading back to the same float.
float F(const nlohmann::json& v) { return static_cast<float>(v.get<double>()); }

TEST(CliEvaluate, JsonCarriesEveryStoredResultExactly) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "9", "--seed", "11"}).exitCode, 0);
  auto run = RunCli({"evaluate", dir.file("d.KVRA"), "--json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  auto json = nlohmann::json::parse(run.out);
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));

  // The JSON reports the strength range as a two-element array, 10 to 60.
  EXPECT_EQ(json["strengthRange"][0].get<double>(), 10.0);
  EXPECT_EQ(json["strengthRange"][1].get<double>(), 60.0);
  ASSERT_EQ(json["members"].size(), 9u);
  for (int i = 0; i < 9; ++i) {
    const auto& jm = json["members"][i];
    const MemberRecord& m = doc.members().ElementAt(i);
    EXPECT_EQ(jm["index"], i);
    EXPECT_EQ(jm["name"], FieldUtf8(m.name));
    EXPECT_EQ(jm["shortName"], FieldUtf8(m.shortName));
    EXPECT_EQ(jm["standard"], m.standard);
    EXPECT_EQ(jm["pumped"], m.pumped);
    // A stored result exactly where the table shows a number; null and the shown mark else.
    const std::pair<const char*, float> results[] = {{"meanCarbonation", m.meanCarbonation},
                                                     {"minStrength", m.minStrength},
                                                     {"meanStrength", m.meanStrength},
                                                     {"stdDev", m.stdDev},
                                                     {"estimatedStrength", m.estimatedStrength}};
    for (const auto& [name, stored] : results) {
      const std::string shown = jm[std::string(name) + "Text"].get<std::string>();
      // A null result must have a shown text that is a dash mark or a bound starting with < or >.
      if (jm[name].is_null()) {
        EXPECT_TRUE(shown == "--" || shown == "---" || shown[0] == '<' || shown[0] == '>') << name << " " << shown;
      } else {
        EXPECT_EQ(F(jm[name]), stored) << name;
        // The shown text is rounded, so it only has to lie within 0.01 of the stored value, while
        // the number itself must match exactly.
        EXPECT_NEAR(std::stod(shown), stored, 0.01) << name;
      }
    }
    EXPECT_EQ(F(jm["correctionValue"]), m.correctionValue);
    EXPECT_EQ(jm["correctionMode"], m.correctionMode);
    EXPECT_EQ(jm["carbonationClass"], CarbonationClass(m));
    // The areas array must have exactly areaCount entries, with no trailing unused slots.
    ASSERT_EQ(jm["areas"].size(), m.areaCount);
    for (int a = 0; a < m.areaCount; ++a) {
      const auto& ja = jm["areas"][a];
      EXPECT_EQ(F(ja["meanRebound"]), m.meanRebound[a]);
      EXPECT_EQ(F(ja["angleCorrection"]), m.angleCorrection[a]);
      EXPECT_EQ(F(ja["surfaceCorrection"]), m.surfaceCorrection[a]);
      // Converted and area strengths can be null for an area, and they are compared only when
      // present.
      if (!ja["convertedStrength"].is_null()) EXPECT_EQ(F(ja["convertedStrength"]), m.convertedStrength[a]);
      EXPECT_EQ(F(ja["pumpedCorrection"]), m.pumpedCorrection[a]);
      if (!ja["areaStrength"].is_null()) EXPECT_EQ(F(ja["areaStrength"]), m.areaStrength[a]);
      EXPECT_EQ(ja["areaCarbonation"], m.areaCarbonation[a]);
    }
  }
  // A realistic demo evaluates to real strengths, not zeros.
  EXPECT_GT(doc.members().ElementAt(0).meanRebound[0], 20.0f);
  EXPECT_GT(doc.members().ElementAt(0).areaStrength[0], 10.0f);
}

TEST(CliEvaluate, WriteSavesTheEvaluatedDocument) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "6"}).exitCode, 0);
  // Spoil the stored results: evaluate must recompute them.
  auto bytes = test::ReadBytes(dir.file("d.KVRA"));
  for (int i = 0; i < 6; ++i) {
    // Records are taken at a fixed stride from offset 3000. For example, member 2 starts at 3000 +
    // 2 * 4044 = 11088. The byte at offset 108 of each record is read as its area count.
    char* record = bytes.data() + 3000 + i * 4044;
    int areas = static_cast<unsigned char>(record[108]);
    // Overwrites 20 bytes from offset 228 with 0x11, a pattern unlikely to equal any real result.
    std::memset(record + 228, 0x11, 20);  // member results before correctionValue
    for (int array = 0; array < 6; ++array) {  // per-area results, cores kept
      // The six per-area arrays are taken 300 bytes apart, and only their first areaCount floats
      // are spoiled. With 10 areas, that is 40 bytes of each array.
      std::memset(record + 1944 + array * 300, 0x11, areas * 4);
    }
  }
  test::WriteBytes(dir.file("spoiled.KVRA"), bytes);
  auto run = RunCli({"evaluate", dir.file("spoiled.KVRA"), "--write", dir.file("out.KVRA")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The written file must be byte-identical to the original, so evaluation recomputes every
  // spoiled value exactly and changes nothing else.
  EXPECT_EQ(test::ReadBytes(dir.file("out.KVRA")), test::ReadBytes(dir.file("d.KVRA")));
  // The table has a header and one line per member.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 7);
}

TEST(CliEvaluate, CsvHasOneRowPerTestArea) {
  TempDir dir;
  ASSERT_EQ(RunCli({"demo", dir.file("d.KVRA"), "--members", "4"}).exitCode, 0);
  auto run = RunCli({"evaluate", dir.file("d.KVRA"), "--csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  Document doc = test::LoadEvaluatedInProcess(dir.file("d.KVRA"));
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("index,name,standard,areaCount,"));
  // The header's comma count gives the column count that every row must match.
  int columns = static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1;
  int rows = 0;
  for (int i = 0; i < doc.members().GetSize(); ++i) {
    const MemberRecord& m = doc.members().ElementAt(i);
    for (int a = 0; a < m.areaCount; ++a) {
      ASSERT_TRUE(std::getline(lines, line));
      ++rows;
      EXPECT_EQ(std::count(line.begin(), line.end(), ',') + 1, columns) << line;
      // Each row starts with the member index, its name and the standard name 全国规程 that every demo
      // member carries here.
      EXPECT_TRUE(line.starts_with(std::to_string(i) + "," + FieldUtf8(m.name) + ",全国规程,"));
    }
  }
  // After one row per area of every member, nothing may follow.
  EXPECT_FALSE(std::getline(lines, line));
  // Guards against an empty or truncated table that would otherwise pass the per-row checks.
  EXPECT_GT(rows, 30);
}

TEST(CliEvaluate, ErrorsWriteNothing) {
  TempDir dir;
  // A file of 3100 'M' bytes, which the reader must reject.
  test::WriteBytes(dir.file("bad.KVRA"), std::vector<char>(3000 + 100, 'M'));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  } cases[] = {
      {{"evaluate", dir.file("bad.KVRA"), "--write", dir.file("out.KVRA")}, 1},
      {{"evaluate", dir.file("none.KVRA"), "--write", dir.file("out.KVRA")}, 1},
      {{"evaluate", dir.file("bad.KVRA"), "--json", "--csv"}, 2},
      {{"evaluate"}, 2},
      {{"evaluate", dir.file("bad.KVRA"), "--write"}, 2},
  };
  // Failing runs exit 1, and conflicting or missing arguments exit 2. Every case must write a
  // message to stderr.
  for (const auto& c : cases) {
    auto run = RunCli(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_FALSE(run.err.empty());
  }
  // None of the cases, including the one that fails after parsing its arguments, creates the
  // --write target.
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.KVRA")));
}

}  // namespace
}  // namespace korvane
