// The readings grid while a cell editor is open and the member under it goes away: another
// member made current, the member list replaced or shortened, the window closed. Typed text
// belongs to the member it was typed for, or to none; never to the member shown next.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>

#include "pane_fixture.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

using test::Panes;
using test::SameBytes;
using test::TableMember;

constexpr int kMeasure1 = 17;
constexpr int kCore = 28;

// Opens the editor of a cell and types text into it without ending the edit.
QLineEdit* TypeWithoutCommit(Panes& p, int area, int gridColumn, const QString& text) {
  QTableView* view = p.grid->grid();
  QModelIndex index = p.grid->model()->index(area, gridColumn - 1);
  view->setFocus();
  view->setCurrentIndex(index);
  view->edit(index);
  QApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  if (!editor) return nullptr;
  editor->selectAll();
  QTest::keyClicks(editor, text);
  return editor;
}

bool EditorOpen(Panes& p) {
  QTableView* view = p.grid->grid();
  return view->indexWidget(view->currentIndex()) != nullptr;
}

// Two members whose cores have more decimals than the grid shows: a cell text written back
// unasked would change them.
std::vector<MemberRecord> TwoMembers() {
  MemberRecord a = TableMember("梁A", 3);
  MemberRecord b = TableMember("梁B", 3, 2);
  for (int i = 0; i < 3; ++i) {
    a.coreStrength[i] = 28.46f + static_cast<float>(i);
    b.coreStrength[i] = 31.27f + static_cast<float>(i);
  }
  return {a, b};
}

TEST(GridOpenEditor, AnotherMemberMadeCurrentKeepsItsRecord) {
  Panes p(TwoMembers());
  const MemberRecord before = p.Member(1);
  ASSERT_NE(TypeWithoutCommit(p, 1, kCore, "45"), nullptr);
  p.app.SetCurrentMember(1);
  QApplication::processEvents();
  EXPECT_TRUE(SameBytes(p.Member(1), before));
  // The grid shows the new member's own values.
  EXPECT_EQ(p.grid->model()->CellText(1, kCore), "32.3");
  // The text went to the member it was typed for.
  EXPECT_EQ(p.Member(0).coreStrength[1], 45.0f);
  EXPECT_EQ(p.Member(0).coreStrength[0], 28.46f);
}

TEST(GridOpenEditor, ARowSelectionChangeStillEndsTheEditOnTheSameMember) {
  Panes p(TwoMembers());
  ASSERT_NE(TypeWithoutCommit(p, 0, kMeasure1, "2.50"), nullptr);
  p.grid->grid()->setCurrentIndex(p.grid->model()->index(2, 0));
  QApplication::processEvents();
  EXPECT_EQ(p.Member(0).carbonationReadings[0][0], 10);
  EXPECT_EQ(p.app.document().currentArea(), 2);
}

TEST(GridOpenEditor, ANewMemberListDropsTheTypedText) {
  Panes p(TwoMembers());
  p.app.document().SetModified(false);
  ASSERT_NE(TypeWithoutCommit(p, 2, kCore, "55"), nullptr);
  MemberRecord loaded = TwoMembers()[1];
  EvaluateMember(loaded, kUseStoredCorrection, p.app.calc());
  p.app.document().ResetMembers({loaded});
  QApplication::processEvents();
  EXPECT_TRUE(SameBytes(p.Member(0), loaded));
  EXPECT_FALSE(p.app.document().dataModified());
  EXPECT_EQ(p.grid->model()->CellText(2, kCore), "33.3");
  EXPECT_FALSE(EditorOpen(p));
}

TEST(GridOpenEditor, RemovingTheMemberUnderTheEditorDropsTheTypedText) {
  Panes p(TwoMembers());
  const MemberRecord second = p.Member(1);
  ASSERT_NE(TypeWithoutCommit(p, 1, kCore, "55"), nullptr);
  p.app.document().RemoveMember(0);
  QApplication::processEvents();
  ASSERT_EQ(p.app.document().members().GetSize(), 1);
  EXPECT_FALSE(EditorOpen(p));
  EXPECT_TRUE(SameBytes(p.Member(0), second));
}

TEST(GridOpenEditor, DestroyingThePaneWithAnEditorOpenChangesNothing) {
  Panes p(TwoMembers());
  const MemberRecord first = p.Member(0);
  ASSERT_NE(TypeWithoutCommit(p, 0, kCore, "70"), nullptr);
  // The editor still has the focus when the pane goes: nothing may reach the pane any more.
  delete p.grid;
  p.grid = nullptr;
  QApplication::processEvents();
  EXPECT_TRUE(SameBytes(p.Member(0), first));
  // The other panes go on with the document.
  p.app.EditCurrentMember([](MemberRecord& m) { m.floor = 3; });
  EXPECT_EQ(p.Member(0).floor, 3);
}

TEST(GridOpenEditor, ClosingTheWindowWithAnEditorOpenEndsTheEditOnItsMember) {
  auto p = std::make_unique<Panes>(TwoMembers());
  const MemberRecord second = p->Member(1);
  ASSERT_NE(TypeWithoutCommit(*p, 1, kCore, "70"), nullptr);
  p->host.reset();
  QApplication::processEvents();
  EXPECT_TRUE(SameBytes(p->Member(1), second));
  // Either kept or dropped, the text belongs to the member it was typed for.
  EXPECT_TRUE(p->Member(0).coreStrength[1] == 70.0f || p->Member(0).coreStrength[1] == 29.46f);
}

}  // namespace
}  // namespace korvane
