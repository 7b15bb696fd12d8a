#include "document/readings_import.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>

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
  ui.answers.push_back(MsgAnswer::Yes);  // areas 1 and 2 hold readings
  EXPECT_TRUE(ImportReadings(state, ui, good));
  const MemberRecord& m = state.document.members().ElementAt(1);
  EXPECT_EQ(m.areaCount, 3);  // grown from 2 to hold every row
  for (int a = 0; a < 3; ++a) {
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.readings[a][k], 20 + a + k);
    EXPECT_EQ(m.areaCarbonation[a], a * 4 + 2);
  }
  EXPECT_TRUE(state.document.dataModified());
  EXPECT_EQ(ui.statuses.back(), "已导入3个测区的回弹值（第1～3测区）。");
  EXPECT_EQ(0, std::memcmp(&state.document.members().ElementAt(0), &before0, sizeof before0));

  // Text without a single row of readings is said so.
  EXPECT_FALSE(ImportReadings(state, ui, "测区,回弹值\n\n"));
  EXPECT_EQ(ui.messages.back().text.rfind("没有找到回弹值", 0), 0u);
}

// The rows go to the selected area and on (never past the area after the last, so no empty
// area is left between); areas that hold readings are replaced only when the user says yes.
TEST(ReadingsImport, StartsAtTheSelectedAreaAndAsksBeforeReplacingReadings) {
  struct Case {
    const char* what;
    int areas;          // of the member, areas 1..areas measured
    int blankFrom;      // areas from this one (0-based) on have no readings; -1 none
    int selected;       // 0-based
    int rows;
    MsgAnswer answer;   // to the question, when one is asked
    const char* question;  // nullptr: none asked
    int first;          // 0-based area of row 1; -1: nothing stored
    int areaCount;      // afterwards
  } cases[] = {
      {"after the last area", 5, -1, 5, 3, MsgAnswer::Yes, nullptr, 5, 8},
      {"selected far past the last", 5, -1, 40, 2, MsgAnswer::Yes, nullptr, 5, 7},
      {"over measured areas, yes", 5, -1, 2, 2, MsgAnswer::Yes,
       "导入的2行回弹值将放入第3～4测区，其中第3、第4测区已有回弹值，导入会覆盖它们。\n要覆盖吗？", 2, 5},
      {"over measured areas, no", 5, -1, 2, 2, MsgAnswer::No, "第3、第4测区已有回弹值", -1, 5},
      {"partly over measured areas", 5, -1, 4, 3, MsgAnswer::Yes,
       "导入的3行回弹值将放入第5～7测区，其中第5测区已有回弹值", 4, 7},
      {"many measured areas", 10, -1, 0, 8, MsgAnswer::Yes, "第1、第2、第3、第4、第5测区等8个测区已有", 0, 10},
      {"areas without readings", 6, 2, 2, 4, MsgAnswer::No, nullptr, 2, 6},
      {"beyond the record", 71, 0, 69, 3, MsgAnswer::Yes, nullptr, -1, 71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppState state;
    MemberRecord m = NamedMember("梁1", c.areas);
    if (c.blankFrom >= 0) {
      for (int a = c.blankFrom; a < c.areas; ++a) std::memset(m.readings[a], 0, 16);
    }
    state.document.ResetMembers({m});
    state.document.SetCurrent(0, c.selected);
    test::RecordingUi ui;
    ui.answers.push_back(c.answer);
    std::string text;
    for (int r = 0; r < c.rows; ++r) text += Row(20 + r, ",") + "\n";
    const bool stored = ImportReadings(state, ui, text);
    EXPECT_EQ(stored, c.first >= 0);
    const bool asked = !ui.messages.empty() && ui.messages[0].buttons == MsgButtons::YesNo;
    EXPECT_EQ(asked, c.question != nullptr);
    if (c.question && asked) {
      EXPECT_NE(ui.messages[0].text.find(c.question), std::string::npos) << ui.messages[0].text;
      EXPECT_EQ(ui.messages[0].defaultAnswer, MsgAnswer::No);
    }
    const MemberRecord& after = state.document.members().ElementAt(0);
    EXPECT_EQ(after.areaCount, c.areaCount);
    EXPECT_EQ(state.document.dataModified(), stored);
    if (!stored) {
      EXPECT_EQ(0, std::memcmp(&after.readings, &m.readings, sizeof m.readings));
      continue;
    }
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(after.readings[c.first + r][0], 20 + r);
      // A new area without a depth is not measured; an old one keeps its depth.
      EXPECT_EQ(after.areaCarbonation[c.first + r], c.first + r < c.areas ? 4 : -1);
    }
    if (c.first > 0) {
      EXPECT_EQ(after.readings[c.first - 1][0], m.readings[c.first - 1][0]);
    }
  }
}

// However many rows are bad, the table keeps five of them with their reasons and counts the
// rest; good rows beyond what a record holds are only counted.
TEST(ReadingsImport, BadAndSurplusRowsAreCountedNotKept) {
  std::string bad;
  for (int i = 0; i < 50000; ++i) bad += "2026-12-14 08:00:01 INFO line " + std::to_string(i) + "\n";
  ReadingsTable t = ParseReadingsTable(bad);
  EXPECT_EQ(t.faults.size(), kFaultsKept);
  EXPECT_EQ(t.faultCount, 49999);  // the first line is taken for a heading
  EXPECT_NE(ReadingsFaultText(t).find("……共49999行有误"), std::string::npos);

  std::string many;
  for (int i = 0; i < 1000; ++i) many += Row(30, ",") + "\n";
  t = ParseReadingsTable(many);
  EXPECT_EQ(t.rows, 1000);
  EXPECT_EQ(t.areas.size(), static_cast<std::size_t>(kMaxAreas) + 1);
  AppState state;
  state.document.ResetMembers({NamedMember("梁1", 0)});
  test::RecordingUi ui;
  EXPECT_FALSE(ImportReadings(state, ui, many));
  EXPECT_EQ(ui.messages.back().text, "测区数超过71个，没有导入。");
}

// A file picked by mistake (a large log, a FIFO) is refused before it is read, with the
// reason; the chooser says what the file should hold.
TEST(ReadingsImport, FilesThatCannotBeReadingsAreRefusedBeforeReading) {
  test::TempDir dir;
  const std::string big = dir.file("system.log");
  {
    std::ofstream out(big, std::ios::binary);
    const std::string line(99, 'x');
    for (std::size_t n = 0; n <= kMaxReadingsTextBytes; n += 100) out << line << '\n';
  }
  const std::string fifo = dir.file("pipe.csv");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string fine = dir.file("readings.csv");
  {
    std::ofstream out(fine, std::ios::binary);
    out << "R1..R16,碳化\n" << Row(30, ",", ",1.0") << "\n";
  }
  struct Case {
    std::string path;
    const char* says;  // nullptr: imported
  } cases[] = {
      {big, "“system.log”有1.0 MB，回弹值表格最多1 MB（每行一个测区，最多71行），可能选错了文件，没有导入。"},
      {fifo, "“pipe.csv”不是普通文件，无法导入。"},
      {dir.file("absent.csv"), "“absent.csv”不是普通文件"},
      {fine, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AppState state;
    state.document.ResetMembers({NamedMember("梁1", 0)});
    test::RecordingUi ui;
    ui.openFiles.push_back(c.path);
    EXPECT_EQ(ImportReadingsFromFile(state, ui), c.says == nullptr);
    EXPECT_EQ(ui.lastOpenOptions.note, kReadingsFormatNote);
    if (c.says) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.find(c.says), 0u) << ui.messages[0].text;
      EXPECT_FALSE(state.document.dataModified());
    } else {
      EXPECT_EQ(state.document.members().ElementAt(0).readings[0][15], 45);
    }
  }
  // Text pasted from the clipboard is bounded alike.
  AppState state;
  state.document.ResetMembers({NamedMember("梁1", 0)});
  test::RecordingUi ui;
  EXPECT_FALSE(ImportReadings(state, ui, std::string(kMaxReadingsTextBytes + 1, '1')));
  EXPECT_EQ(ui.messages.back().text.find("导入的内容太大"), 0u);
}

}  // namespace
}  // namespace korvane
