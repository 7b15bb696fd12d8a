// The member list's verdict column and filter line, the batch panel's count of ticked members
// and the import of readings from pasted spreadsheet cells, in the real main window.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::Window;
using test::WriteDataFile;

// Opens a three-member file through the scripted open dialog.
void OpenThree(Window& w) {
  const std::string path = w.dir.file("list.KVRA");
  WriteDataFile(path, {"KL-1", "Z-2", "KL-3"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  ASSERT_EQ(w.Rows(), 3);
}

// Column 7 compares each member's strength with its design grade; raising member 1's grade to C60
// turns it to 不符合.
TEST(MemberListTools, VerdictColumnFollowsStrengthAgainstTheDesignGrade) {
  Window w;
  OpenThree(w);
  EXPECT_EQ(w.Table()->model()->headerData(7, Qt::Horizontal).toString(), "设计要求");
  for (int r = 0; r < 3; ++r) {
    const MemberRecord& m = w.app.document().members().ElementAt(r);
    ASSERT_GT(m.estimatedStrength, 10.0f);
    // With these files' grade, 30 divides the verdicts: at or above it, 符合.
    EXPECT_EQ(w.Cell(r, 7), m.estimatedStrength >= 30.0f ? "符合" : "不符合") << m.estimatedStrength;
  }
  // Raising the grade above the strength turns the verdict.
  w.app.EditMember(1, [](MemberRecord& m) { (void)SetFieldUtf8(m.designGrade, "C60"); });
  // The list shows the edit once events are processed.
  QApplication::processEvents();
  EXPECT_EQ(w.Cell(1, 7), "不符合");
}

// Ctrl+F focuses the filter, which hides rows whose names do not match.
TEST(MemberListTools, CtrlFFocusesTheFilterWhichHidesRowsThatDoNotMatch) {
  Window w;
  OpenThree(w);
  w.FocusList();
  QTest::keyClick(w.Table(), Qt::Key_F, Qt::ControlModifier);
  auto* filter = w.frame->findChild<QLineEdit*>("1472");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), filter);
  // Each case gives the filter text and which of KL-1, Z-2 and KL-3 stay shown: matching ignores
  // case and the space, and an empty filter shows all.
  struct Case {
    const char* text;
    std::vector<bool> shown;
  } cases[] = {{"kl", {true, false, true}}, {"z", {false, true, false}}, {"KL -3", {false, false, true}},
               {"nothing", {false, false, false}}, {"", {true, true, true}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    filter->setText(QString::fromUtf8(c.text));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(!w.Table()->isRowHidden(r), c.shown[r]) << r;
  }
  // A filtered list stays filtered when a member changes out of the filter.
  filter->setText("KL");
  // Renaming KL-1 to Z-9 takes row 0 out of the KL filter.
  w.app.EditMember(0, [](MemberRecord& m) { (void)SetFieldUtf8(m.name, "Z-9"); });
  QApplication::processEvents();
  // The filter is applied again after the edit, so row 0 is hidden.
  EXPECT_TRUE(w.Table()->isRowHidden(0));
}

TEST(MemberListTools, BatchPanelCountsTickedMembersAndAreas) {
  Window w;
  OpenThree(w);
  auto* count = w.frame->findChild<QLabel*>("1471");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "已选构件 0 个，测区 0 个");
  w.app.SetTicked(0, true);
  w.app.SetTicked(2, true);
  QApplication::processEvents();
  // Two ticked members of ten areas each: 20.
  EXPECT_EQ(count->text(), "已选构件 2 个，测区 20 个");
  w.app.EditMember(2, [](MemberRecord& m) { m.areaCount = 12; });
  QApplication::processEvents();
  // Member 2 now has 12 areas: 10 + 12 = 22.
  EXPECT_EQ(count->text(), "已选构件 2 个，测区 22 个");
}

// Pasted rows fill the current member's areas after a Yes/No question, as one undoable edit; a
// malformed row changes nothing.
TEST(MemberListTools, PastedReadingsFillTheCurrentMemberAsOneUndoableEdit) {
  Window w;
  OpenThree(w);
  w.app.SetCurrentMember(1);
  // Copied by value so the record can be compared after undo.
  const MemberRecord before = w.app.document().members().ElementAt(1);
  QString rows;
  for (int a = 0; a < 2; ++a) {
    QStringList cells;
    // Area a gets readings 40 + a + k % 3, so area 0 holds 40, 41, 42 repeating.
    for (int k = 0; k < 16; ++k) cells << QString::number(40 + a + k % 3);
    rows += cells.join('\t') + "\t1.0\n";
  }
  QGuiApplication::clipboard()->setText(rows);
  // Areas 1 and 2 hold readings: replaced only after 是.
  w.ui.answers.push_back(MsgAnswer::Yes);
  w.Cmd(kPasteReadings)->trigger();
  ASSERT_EQ(w.ui.messages.size(), 1u);
  EXPECT_EQ(w.ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_NE(w.ui.messages[0].text.find("第1、第2测区已有回弹值"), std::string::npos) << w.ui.messages[0].text;
  const MemberRecord& m = w.app.document().members().ElementAt(1);
  for (int a = 0; a < 2; ++a) {
    for (int k = 0; k < 16; ++k) EXPECT_EQ(m.readings[a][k], 40 + a + k % 3);
    // The trailing 1.0 of each row is stored as 4 in areaCarbonation.
    EXPECT_EQ(m.areaCarbonation[a], 4);
  }
  EXPECT_NE(m.estimatedStrength, before.estimatedStrength);
  // Only the first two of the ten areas were replaced; the count is unchanged.
  EXPECT_EQ(m.areaCount, before.areaCount);  // ten areas, the first two replaced
  w.Cmd(kUndo)->trigger();
  // One undo restores the record byte for byte.
  EXPECT_EQ(0, std::memcmp(&w.app.document().members().ElementAt(1), &before, sizeof before));

  // A bad row: told, nothing changed.
  QGuiApplication::clipboard()->setText("40\t41\n");
  w.Cmd(kPasteReadings)->trigger();
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().text,
            "导入的数据有误，没有导入任何测区：\n第1行：只有2个数，每行应有16个回弹值（可再加1个碳化深度）");
  // The rejected paste leaves the member untouched.
  EXPECT_EQ(0, std::memcmp(&w.app.document().members().ElementAt(1), &before, sizeof before));
}

}  // namespace
}  // namespace korvane
