#include "document/readings_import.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document_test_files.h"
#include "support/test_support.h"

namespace korvane {
namespace {

using test::NamedMember;

std::string Row(int first, const std::string& sep, const std::string& extra = "") {
  std::string row;
  for (int k = 0; k < 16; ++k) {
    if (k) row += sep;
    row += std::to_string(first + k);
  }
  return row + extra;
}

TEST(ReadingsImport, RowsOfSpreadsheetsAndCsvFilesAreRead) {
  struct Case {
    const char* what;
    std::string text;
    int areas;
    int firstReading;     // of the last area
    int carbonation;      // quarter millimetres of the last area, -1 none
  } cases[] = {
      {"tab-separated paste", Row(30, "\t") + "\n" + Row(31, "\t") + "\n", 2, 31, -1},
      {"csv with heading and depth", "R1,R2,...,R16,碳化\r\n" + Row(20, ",", ",1.5") + "\r\n", 1, 20, 6},
      {"semicolons, quotes, blank lines", "\n\"" + Row(40, "\";\"") + "\";2.25\n\n", 1, 40, 9},
      {"trailing empty cells", Row(25, "\t", "\t\t\t"), 1, 25, -1},
      {"byte-order mark", "\xEF\xBB\xBF" + Row(33, ","), 1, 33, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadingsTable t = ParseReadingsTable(c.text);
    EXPECT_TRUE(t.faults.empty()) << (t.faults.empty() ? "" : t.faults[0].reason);
    ASSERT_EQ(t.areas.size(), static_cast<std::size_t>(c.areas));
    const ImportedArea& last = t.areas.back();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(last.readings[k], c.firstReading + k);
    EXPECT_EQ(last.carbonation, c.carbonation);
  }
}

TEST(ReadingsImport, BadRowsAreNamedWithLineAndCell) {
  struct Case {
    std::string text;
    int line;
    std::string reason;
  } cases[] = {
      {Row(30, ",") + "\n1,2,3\n", 2, "只有3个数，每行应有16个回弹值（可再加1个碳化深度）"},
      {Row(30, ",", ",1,2"), 1, "有18个数，每行应有16个回弹值（可再加1个碳化深度）"},
      {Row(30, ",") + "\n" + "3x" + Row(31, ",").substr(2), 2, "第1个回弹值“3x”不是数"},
      {Row(90, ","), 1, "第11个回弹值“100”应为1～99的整数"},
      {Row(30, ",").replace(0, 2, "0"), 1, "第1个回弹值“0”应为1～99的整数"},
      {Row(30, ",").replace(0, 2, "36.5"), 1, "第1个回弹值“36.5”应为1～99的整数"},
      {Row(30, ",", ",45"), 1, "碳化深度“45”应在0～30.0mm之间"},
      {Row(30, ",", ",深"), 1, "碳化深度“深”不是数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReadingsTable t = ParseReadingsTable(c.text);
    ASSERT_EQ(t.faults.size(), 1u);
    EXPECT_EQ(t.faults[0].line, c.line);
    EXPECT_EQ(t.faults[0].reason, c.reason);
  }
}

// The import lands in the current member only, as one edit, and a single bad row keeps
// every reading as it was.
TEST(ReadingsImport, GoodTableFillsTheCurrentMemberBadTableChangesNothing) {
  AppState state;
  state.document.ResetMembers({NamedMember("梁1", 2), NamedMember("梁2", 2)});
  state.document.SetCurrent(1);
  const MemberRecord before0 = state.document.members().ElementAt(0);
  test::RecordingUi ui;

  const std::string bad = Row(20, "\t") + "\n" + Row(21, "\t", "\tabc") + "\n";
  EXPECT_FALSE(ImportReadings(state, ui, bad));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "导入的数据有误，没有导入任何测区：\n第2行：碳化深度“abc”不是数");
  EXPECT_EQ(state.document.members().ElementAt(1).readings[0][0], NamedMember("x", 2).readings[0][0]);
  EXPECT_FALSE(state.document.dataModified());

  std::string good;
  for (int a = 0; a < 3; ++a) good += Row(20 + a, "\t", "\t" + std::to_string(a) + ".5") + "\n";
  EXPECT_TRUE(ImportReadings(state, ui, good));
  const MemberRecord& m = state.document.members().ElementAt(1);
  EXPECT_EQ(m.areaCount, 3);  // grown from 2 to hold every row
  for (int a = 0; a < 3; ++a) {
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.readings[a][k], 20 + a + k);
    EXPECT_EQ(m.areaCarbonation[a], a * 4 + 2);
  }
  EXPECT_TRUE(state.document.dataModified());
  EXPECT_EQ(ui.statuses.back(), "已导入3个测区的回弹值。");
  EXPECT_EQ(0, std::memcmp(&state.document.members().ElementAt(0), &before0, sizeof before0));

  // Text without a single row of readings is said so.
  EXPECT_FALSE(ImportReadings(state, ui, "测区,回弹值\n\n"));
  EXPECT_EQ(ui.messages.back().text.rfind("没有找到回弹值", 0), 0u);
}

}  // namespace
}  // namespace korvane
