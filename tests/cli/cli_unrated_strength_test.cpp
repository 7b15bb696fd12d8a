// A member whose carbonation data do not meet the rules is shown without strengths by the
// command line, the reports and the core alike; one that meets them shows the same numbers.

#include <gtest/gtest.h>

#include <sstream>

#include "calc/carbonation.h"
#include "cli/cli_process.h"
#include "datafile/member_file.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/project_info.h"
#include "report/record_fields.h"
#include "support/test_support.h"

namespace korvane {
namespace {

// Ten areas of the national standard in table mode, carbonation 1.0 mm in the first
// `measured` areas only.
MemberRecord Member(const std::string& name, int measured) {
  MemberRecord m = MakeEmptyMember();
  (void)NameNewMemberUtf8(m, name);
  (void)SetFieldUtf8(m.designGrade, "C30");
  m.areaCount = 10;
  m.standard = 5;
  m.tableLookup = 1;
  m.angle = 4;
  for (int a = 0; a < 10; ++a) {
    for (int r = 0; r < 16; ++r) m.readings[a][r] = static_cast<uint8_t>(40 + (a + r) % 6);
    m.areaCarbonation[a] = static_cast<int8_t>(a < measured ? 4 : -1);
    m.coreStrength[a] = -1;
  }
  return m;
}

std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream in(line);
  for (std::string c; std::getline(in, c, '\t');) cells.push_back(c);
  return cells;
}

TEST(UnratedStrength, CommandLineAndReportsAgreeWithTheCore) {
  test::TempDir dir;
  StaffNames staff{};
  ProjectInfo project{};
  const std::vector<MemberRecord> members = {Member("一区测", 1), Member("三区测", 3), Member("全测", 10)};
  ASSERT_TRUE(WriteMemberFile(dir.file("c.KVRA"), staff, project, members).ok());
  Document doc = test::LoadEvaluatedInProcess(dir.file("c.KVRA"));
  ASSERT_EQ(doc.members().GetSize(), 3);
  const MemberRecord& one = doc.members().ElementAt(0);
  // The evaluation still computes a strength (it is the showing that is refused).
  ASSERT_GT(one.estimatedStrength, 30.0f);
  EXPECT_FALSE(StrengthsReportable(one));
  EXPECT_TRUE(StrengthsReportable(doc.members().ElementAt(1)));
  EXPECT_TRUE(StrengthsReportable(doc.members().ElementAt(2)));

  auto run = test::RunCli({"evaluate", dir.file("c.KVRA")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  const auto head = Cells(line);
  ASSERT_EQ(head.size(), 12u);
  ASSERT_EQ(head[8], "推定值");
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    const auto cells = Cells(line);
    ASSERT_EQ(cells.size(), 12u) << line;
    const MemberRecord& m = doc.members().ElementAt(i);
    char estimate[16], percent[16];
    std::snprintf(estimate, sizeof estimate, "%.1f", m.estimatedStrength);
    std::snprintf(percent, sizeof percent, "%.1f%%", m.estimatedStrength / 30.0 * 100.0);
    const bool rated = i > 0;
    EXPECT_EQ(cells[5], rated ? cells[5] : "---") << line;  // mean
    EXPECT_EQ(cells[7], rated ? cells[7] : "---") << line;  // minimum
    EXPECT_EQ(cells[8], rated ? std::string(estimate) : "---") << line;
    EXPECT_EQ(cells[10], rated ? std::string(percent) : "---") << line;

    // The report fields of the same member.
    FieldContext ctx;
    ctx.range = {10.0, 60.0};
    for (const char* field : {"estimatedStrength", "meanStrength", "minStrength", "percent", "verdict"}) {
      std::string text;
      ASSERT_TRUE(MemberFieldText(field, m, ctx, text));
      if (rated) {
        EXPECT_NE(text, "---") << field;
      } else {
        EXPECT_EQ(text, "---") << field;
      }
    }
    std::string text;
    ASSERT_TRUE(MemberFieldText("estimatedStrength", m, ctx, text));
    if (rated) {
      EXPECT_EQ(text, estimate);
    }
  }
}

}  // namespace
}  // namespace korvane
