// The readings grid pane driven through its table view: cell edits with the bytes they store
// and the results evaluated again, colours, columns, edit permissions, areas, context menu.

#include <gtest/gtest.h>

#include "calc/round_half_even.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QUndoStack>
#include <cstring>

#include "model/command_ids.h"
#include "model/edit_history.h"
#include "pane_fixture.h"
#include "ui/common/strength_texts.h"
#include "ui/grid/grid_cell_validators.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

using test::Panes;
using test::SameBytes;
using test::TableMember;

// Grid column numbers, with the area header as column 0: 1–16 are readings, 17–19 the three
// carbonation measurements, 20 their average, 21 the computed depth and 28 the core strength, when
// measurements are shown.
constexpr int kMeasure1 = 17, kMeasure2 = 18, kMeasure3 = 19, kAverage = 20, kCalc = 21, kCore = 28;

// The model has no header column, so grid column n is model column n - 1.
QModelIndex At(Panes& p, int area, int gridColumn) { return p.grid->model()->index(area, gridColumn - 1); }
QString Cell(Panes& p, int area, int gridColumn) { return At(p, area, gridColumn).data().toString(); }

// Types text into a cell through the view's own editor and commits it with Return.
void TypeIntoCell(Panes& p, int area, int gridColumn, const QString& text) {
  // The editor is taken as the focus widget after edit(); text that already matches is not
  // retyped, so Return commits it unchanged, which the unchanged-editor test relies on.
  QTableView* view = p.grid->grid();
  QModelIndex index = At(p, area, gridColumn);
  view->setFocus();
  view->scrollTo(index);
  view->setCurrentIndex(index);
  view->edit(index);
  QApplication::processEvents();
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr) << "no editor opened at " << area << "," << gridColumn;
  if (editor->text() != text) {
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
  }
  QTest::keyClick(editor, Qt::Key_Return);
}

// Ends an edit with the text as the view's delegate would hand it over.
void SetCell(Panes& p, int area, int gridColumn, const QString& text) {
  ASSERT_TRUE(p.grid->model()->setData(At(p, area, gridColumn), text, Qt::EditRole));
}

// The member as the edit should have left it: given inputs, short name following the name,
// evaluated with the requests the grid uses.
MemberRecord Expected(Panes& p, MemberRecord m, bool core = false) {
  // The short name is set before evaluating, as the edit does; after a core change the correction
  // is first derived and the member then evaluated again with the stored correction, in that
  // order.
  SetFieldGbk(m.shortName, TruncateGbk(FieldText(m.name), 8));
  if (core) {
    EvaluateMember(m, kDeriveCorrection, p.app.calc());
  }
  EvaluateMember(m, kUseStoredCorrection, p.app.calc());
  return m;
}

TEST(ReadingsGrid, MeasurementsTypedThroughTheEditorAreStoredOnTheQuarterGrid) {
  Panes p({TableMember("梁1", 3)});
  MemberRecord before = p.Current();
  // Measurements are stored in quarter millimetres: 1.30 / 0.25 = 5.2 → 5 (1.25 mm) and 1.60 /
  // 0.25 = 6.4 → 6 (1.50 mm); QTRY_COMPARE polls until the editor's commit has reached the record.
  TypeIntoCell(p, 0, kMeasure1, "1.30");
  QTRY_COMPARE(p.Current().carbonationReadings[0][0], int8_t{5});
  TypeIntoCell(p, 0, kMeasure2, "1.60");
  QTRY_COMPARE(p.Current().carbonationReadings[0][1], int8_t{6});
  TypeIntoCell(p, 0, kMeasure3, "");  // emptied: not measured
  QTRY_COMPARE(Cell(p, 0, kMeasure3), QString("--"));

  EXPECT_EQ(Cell(p, 0, kMeasure1), "1.25");
  EXPECT_EQ(Cell(p, 0, kMeasure2), "1.50");
  // (125 + 150) / 2 = 137 hundredths, up to 1.5 mm.
  EXPECT_EQ(Cell(p, 0, kAverage), "1.5");
  MemberRecord expected = before;
  expected.carbonationReadings[0][0] = 5;
  expected.carbonationReadings[0][1] = 6;
  expected.carbonationReadings[0][2] = -1;
  // 6 quarters is the 1.5 mm average; the whole record must then equal an evaluation from these
  // inputs, byte for byte.
  expected.areaCarbonation[0] = 6;
  EXPECT_TRUE(SameBytes(p.Current(), Expected(p, expected)));
  EXPECT_TRUE(p.app.document().dataModified());
}

TEST(ReadingsGrid, PairsOfMeasurementsGiveTheAreaDepth) {
  struct Case {
    const char* first;
    const char* second;
    const char* shown;
    int8_t stored;
  } cases[] = {{"1.25", "1.75", "1.5", 6}, {"1.25", "1.25", "1.0", 4}, {"1.75", "1.75", "2.0", 8}};
  for (const auto& c : cases) {
    Panes p({TableMember("柱1", 2)});
    // The middle measurement is cleared first so the depth is a mean of two: 1.25 and 1.75 give
    // 1.5 (6), two 1.25s give 1.0 (4), two 1.75s give 2.0 (8), in half-millimetre steps.
    SetCell(p, 1, kMeasure2, "--");
    SetCell(p, 1, kMeasure1, c.first);
    SetCell(p, 1, kMeasure3, c.second);
    EXPECT_EQ(Cell(p, 1, kAverage), c.shown) << c.first << " " << c.second;
    EXPECT_EQ(p.Current().areaCarbonation[1], c.stored);
    EXPECT_EQ(p.Current().carbonationReadings[1][1], -1);
  }
}

TEST(ReadingsGrid, AverageTypedAsTwoPointThreeGeneratesThreeMeasurements) {
  Panes p({TableMember("梁1", 3)});
  MemberRecord before = p.Current();
  // 2.3 becomes 2.5 mm, 10 quarters; the measurements are made around it as 10 - s, 10, 10 + s
  // with s between 0 and 9, so any such spread is accepted and the cells must follow it.
  SetCell(p, 2, kAverage, "2.3");
  const MemberRecord& m = p.Current();
  EXPECT_EQ(Cell(p, 2, kAverage), "2.5");
  EXPECT_EQ(m.areaCarbonation[2], 10);
  EXPECT_EQ(m.carbonationReadings[2][1], 10);
  const int spread = 10 - m.carbonationReadings[2][0];
  EXPECT_GE(spread, 0);
  EXPECT_LE(spread, 9);
  EXPECT_EQ(m.carbonationReadings[2][2], 10 + spread);
  EXPECT_EQ(Cell(p, 2, kMeasure1), QString::asprintf("%.2f", 2.5 - 0.25 * spread));
  EXPECT_EQ(Cell(p, 2, kMeasure2), "2.50");
  EXPECT_EQ(Cell(p, 2, kMeasure3), QString::asprintf("%.2f", 2.5 + 0.25 * spread));
  MemberRecord expected = before;
  expected.carbonationReadings[2][0] = static_cast<int8_t>(10 - spread);
  expected.carbonationReadings[2][1] = 10;
  expected.carbonationReadings[2][2] = static_cast<int8_t>(10 + spread);
  expected.areaCarbonation[2] = 10;
  EXPECT_TRUE(SameBytes(m, Expected(p, expected)));
}

TEST(ReadingsGrid, GuizhouAverageKeepsItsQuarterMillimetre) {
  MemberRecord member = TableMember("墙1", 2);
  // Standard 21 with pumped set keeps the quarter step: 2.3 → 9 quarters, shown as 2.25 instead of
  // 2.5.
  member.standard = 21;
  member.pumped = 1;
  Panes p({member});
  SetCell(p, 0, kAverage, "2.3");
  EXPECT_EQ(p.Current().areaCarbonation[0], 9);
  EXPECT_EQ(Cell(p, 0, kAverage), "2.25");
}

TEST(ReadingsGrid, AverageWithoutDigitsClearsTheArea) {
  MemberRecord member = TableMember("梁1", 2);
  member.areaCarbonation[0] = 6;
  for (int k = 0; k < 3; ++k) member.carbonationReadings[0][k] = 6;
  Panes p({member});
  // Text with no digit empties the three measurements and the average, storing -1 in each.
  SetCell(p, 0, kAverage, "x");
  for (int column : {kMeasure1, kMeasure2, kMeasure3, kAverage}) EXPECT_EQ(Cell(p, 0, column), "--");
  EXPECT_EQ(p.Current().areaCarbonation[0], -1);
  EXPECT_EQ(p.Current().carbonationReadings[0][2], -1);
}

TEST(ReadingsGrid, LettersInAMeasurementLeaveTheAreaUnmeasured) {
  MemberRecord member = TableMember("梁1", 2);
  member.carbonationReadings[1][0] = 6;
  member.carbonationReadings[1][1] = -1;
  member.carbonationReadings[1][2] = -1;
  member.areaCarbonation[1] = 6;
  Panes p({member});
  EXPECT_EQ(Cell(p, 1, kAverage), "1.5");
  // The only measurement of area 1 becomes unmeasured, so the area's depth falls from 6 (1.5 mm)
  // to -1 too.
  SetCell(p, 1, kMeasure1, "abc");
  EXPECT_EQ(Cell(p, 1, kMeasure1), "--");
  EXPECT_EQ(Cell(p, 1, kAverage), "--");
  EXPECT_EQ(p.Current().carbonationReadings[1][0], -1);
  EXPECT_EQ(p.Current().areaCarbonation[1], -1);
}

TEST(ReadingsGrid, CalcDepthSetsTheWholeArea) {
  Panes p({TableMember("梁1", 2)});
  // 1.3 is rounded to 1.5 mm and written to all three measurements and the area depth as 6
  // quarters.
  SetCell(p, 1, kCalc, "1.3");
  const MemberRecord& m = p.Current();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m.carbonationReadings[1][k], 6);
  EXPECT_EQ(m.areaCarbonation[1], 6);
  for (int column : {kMeasure1, kMeasure2, kMeasure3}) EXPECT_EQ(Cell(p, 1, column), "1.50");
  // The 碳化计算 column shows the member's mean, the same in every row.
  EXPECT_EQ(Cell(p, 0, kCalc), QString::asprintf("%.1f", m.meanCarbonation));
  EXPECT_EQ(Cell(p, 1, kCalc), Cell(p, 0, kCalc));
}

TEST(ReadingsGrid, CoreStrengthsAreCappedOrClearedAndDeriveTheCorrection) {
  MemberRecord member = TableMember("柱2", 8);
  // Five cores, 30–34, in areas 0–4; the sixth, typed as 120, is capped at 99.0 and brings the
  // count to six.
  member.correctionMode = 0;
  for (int i = 0; i < 5; ++i) member.coreStrength[i] = static_cast<float>(30 + i);
  Panes p({member});
  MemberRecord before = p.Current();
  SetCell(p, 5, kCore, "120");
  QTRY_COMPARE(p.Current().coreStrength[5], 99.0f);
  EXPECT_EQ(Cell(p, 5, kCore), "99.0");
  MemberRecord expected = before;
  expected.coreStrength[5] = 99.0f;
  // Six cores now: the correction is derived from them.
  EXPECT_TRUE(SameBytes(p.Current(), Expected(p, expected, true)));
  EXPECT_NE(p.Current().correctionValue, 0.0f);

  // 0 clears the core to -1 instead of storing a zero core, leaving five again.
  SetCell(p, 5, kCore, "0");
  EXPECT_EQ(p.Current().coreStrength[5], -1.0f);
  EXPECT_EQ(Cell(p, 5, kCore), "--");
  expected.coreStrength[5] = -1.0f;
  EXPECT_TRUE(SameBytes(p.Current(), Expected(p, expected, true)));
  // Five cores: no correction.
  EXPECT_EQ(p.Current().correctionValue, 0.0f);
}

TEST(ReadingsGrid, TypedCoreStrengthsChangeTheMembersStrength) {
  MemberRecord member = TableMember("柱3", 10);
  // Ten areas and no cores; each core is typed 5 MPa above its area's converted strength at one
  // decimal, so RoundHalfEven gives the stored value.
  member.correctionMode = 0;
  Panes p({member});
  const float before = p.Current().estimatedStrength;
  ASSERT_GT(before, 10.0f);
  // Cores 5 MPa above their areas' conversion strengths, typed one after the other.
  for (int i = 0; i < 6; ++i) {
    const double core = p.Current().convertedStrength[i] + 5.0;
    TypeIntoCell(p, i, kCore, QString::number(core, 'f', 1));
    QTRY_COMPARE(p.Current().coreStrength[i], static_cast<float>(RoundHalfEven(core, 1)));
    if (i < 5) {
      // Too few cores: the strength stays and the status line says why.
      EXPECT_EQ(p.Current().estimatedStrength, before) << i;
      ASSERT_FALSE(p.ui.statuses.empty());
      EXPECT_NE(p.ui.statuses.back().find("至少需要6个芯样"), std::string::npos) << p.ui.statuses.back();
    }
  }
  // Six cores each 5 MPa above conversion derive a correction near 5, the tolerance covering the
  // one-decimal rounding, and the strength rises by it.
  EXPECT_NEAR(p.Current().correctionValue, 5.0f, 0.11f);
  EXPECT_NEAR(p.Current().estimatedStrength, before + p.Current().correctionValue, 0.051f);
}

TEST(ReadingsGrid, AFirstCoreKeepsTheEnteredCorrectionAndSaysSo) {
  MemberRecord member = TableMember("柱5", 10);
  member.correctionMode = 0;
  member.correctionValue = 2.0f;  // entered with 强度修正
  Panes p({member});
  // This strength already includes the 2.0 correction; one core is short of six, so correction and
  // strength stay and the status line names the kept value.
  const float corrected = p.Current().estimatedStrength;
  TypeIntoCell(p, 0, kCore, "35.0");
  QTRY_COMPARE(p.Current().coreStrength[0], 35.0f);
  EXPECT_FLOAT_EQ(p.Current().correctionValue, 2.0f);
  EXPECT_FLOAT_EQ(p.Current().estimatedStrength, corrected);
  ASSERT_FALSE(p.ui.statuses.empty());
  EXPECT_NE(p.ui.statuses.back().find("仍按“强度修正”的修正值2.0MPa修正"), std::string::npos)
      << p.ui.statuses.back();
}

TEST(ReadingsGrid, CoreStrengthsOfOtherAreasKeepTheirDecimals) {
  MemberRecord member = TableMember("柱3", 3);
  // 31.27 is shown as 31.3, but an edit elsewhere in the member must not write the shown text back
  // over the stored value.
  member.coreStrength[0] = 31.27f;
  Panes p({member});
  EXPECT_EQ(Cell(p, 0, kCore), "31.3");
  SetCell(p, 2, kMeasure1, "2");
  EXPECT_EQ(p.Current().coreStrength[0], 31.27f);
}

TEST(ReadingsGrid, AnEditorClosedUnchangedChangesNothing) {
  MemberRecord member = TableMember("柱4", 3);
  member.coreStrength[0] = 31.27f;
  // No area is measured, so the computed-depth cell shows no depth; committing that text unchanged
  // must not set one.
  for (int a = 0; a < 3; ++a) member.areaCarbonation[a] = -1;
  Panes p({member});
  MemberRecord before = p.Current();
  // The flag is cleared after the panes are built, so only the edits below could set it.
  p.app.document().SetModified(false);
  // Opening and leaving the core cell and the 碳化计算 cell as they are.
  TypeIntoCell(p, 0, kCore, Cell(p, 0, kCore));
  TypeIntoCell(p, 1, kCalc, Cell(p, 1, kCalc));
  QApplication::processEvents();
  EXPECT_TRUE(SameBytes(p.Current(), before));
  EXPECT_EQ(p.Current().coreStrength[0], 31.27f);
  EXPECT_EQ(p.Current().areaCarbonation[1], -1);
  EXPECT_FALSE(p.app.document().dataModified());
  // A real change still goes through.
  TypeIntoCell(p, 0, kCore, "31.2");
  QTRY_COMPARE(p.Current().coreStrength[0], 31.2f);
}

TEST(ReadingsGrid, ReadingsOpenOnlyInTeachingMode) {
  Panes p({TableMember("梁1", 2)});
  // Grid column 3 is the third reading; outside teaching mode it is not editable, edit() opens no
  // editor and setData refuses it.
  QModelIndex reading = At(p, 0, 3);
  EXPECT_FALSE(reading.flags() & Qt::ItemIsEditable);
  p.grid->grid()->setCurrentIndex(reading);
  p.grid->grid()->edit(reading);
  QApplication::processEvents();
  EXPECT_TRUE(p.grid->grid()->viewport()->findChildren<QLineEdit*>().isEmpty());
  EXPECT_FALSE(p.grid->model()->setData(reading, "50", Qt::EditRole));
  // Columns 22–27 hold evaluated results and are not editable here; the six input columns are.
  for (int column = 22; column <= 27; ++column) EXPECT_FALSE(At(p, 0, column).flags() & Qt::ItemIsEditable);
  for (int column : {kMeasure1, kMeasure2, kMeasure3, kAverage, kCalc, kCore}) {
    EXPECT_TRUE(At(p, 0, column).flags() & Qt::ItemIsEditable) << column;
  }

  p.app.SetTeachingMode(true);
  EXPECT_TRUE(At(p, 0, 3).flags() & Qt::ItemIsEditable);
  MemberRecord expected = p.Current();
  // Readings are held to 0–99: 120 is stored as 99 and -5 as 0.
  SetCell(p, 0, 3, "120");
  QTRY_COMPARE(p.Current().readings[0][2], uint8_t{99});
  SetCell(p, 0, 4, "-5");
  EXPECT_EQ(p.Current().readings[0][3], 0);
  EXPECT_EQ(Cell(p, 0, 4), "0");
  expected.readings[0][2] = 99;
  expected.readings[0][3] = 0;
  // The mean rebound and strengths follow the new readings.
  EXPECT_TRUE(SameBytes(p.Current(), Expected(p, expected)));
  // The expected record was copied before the edit, so its mean rebound is the old one, which the
  // stored mean must differ from.
  EXPECT_NE(p.Current().meanRebound[0], expected.meanRebound[0]);
}

TEST(ReadingsGrid, EditorsTakeOnlyWhatTheirFieldHolds) {
  Panes p({TableMember("梁1", 3)});
  p.app.SetTeachingMode(true);
  // Typed key by key: what the editor refuses never reaches the member, and the last refused
  // text is named in the editor's tooltip and the status line.
  struct Case { int column; const char* typed; const char* kept; const char* refused; };
  // Each row gives the column, the keys typed, what the editor keeps and the last text refused.
  // Readings take two digits and no sign, so "150" keeps "15"; the core refuses 120 and 99.5 and
  // accepts 45.25; a measurement refuses a leading point and "45".
  const Case cases[] = {
      {3, "ab", "", "b"},          {3, "150", "15", "150"},   {3, "99", "99", nullptr},
      {3, "-5", "5", "-"},         {kCalc, "3x.5", "3.5", "3x"}, {kCalc, "31", "3", "31"},
      {kCalc, "30.5", "30.", "30.5"}, {kCalc, "2.255", "2.25", "2.255"},
      {kMeasure1, ".5", "5", "."}, {kMeasure1, "45", "4", "45"}, {kCore, "120", "12", "120"},
      {kCore, "99.5", "99.", "99.5"}, {kCore, "45.25", "45.25", nullptr},
  };
  for (const auto& c : cases) {
    QTableView* view = p.grid->grid();
    QModelIndex index = At(p, 0, c.column);
    view->setFocus();
    view->setCurrentIndex(index);
    view->edit(index);
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << c.column;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Statuses are cleared after the field is emptied, so only refusals from the typed keys are
    // seen.
    p.ui.statuses.clear();
    QTest::keyClicks(editor, QString::fromUtf8(c.typed));
    EXPECT_EQ(editor->text().toStdString(), c.kept) << c.column << " " << c.typed;
    const std::string range = CellInputRange(p.grid->model()->ColumnInfo(c.column).kind).toStdString();
    if (c.refused) {
      // The message quotes the refused text followed by the column's range from CellInputRange,
      // and tooltip and status line must agree; with nothing refused the tooltip holds only the
      // range.
      const std::string said = "已拒绝“" + std::string(c.refused) + "”：" + range;
      EXPECT_EQ(editor->toolTip().toStdString(), said) << c.typed;
      ASSERT_FALSE(p.ui.statuses.empty()) << c.typed;
      EXPECT_EQ(p.ui.statuses.back(), said);
    } else {
      EXPECT_EQ(editor->toolTip().toStdString(), range) << c.typed;
      EXPECT_TRUE(p.ui.statuses.empty()) << c.typed;
    }
    // Escape closes the editor without committing, so nothing typed in the table above reaches the
    // member.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
  }
  // The kept texts store what they say.
  TypeIntoCell(p, 1, 3, "150");
  // Typed key by key, "150" leaves "15", and that is what is stored.
  QTRY_COMPARE(p.Current().readings[1][2], uint8_t{15});
  TypeIntoCell(p, 1, kCore, "120");
  QTRY_COMPARE(p.Current().coreStrength[1], 12.0f);
  // The mean rebound is a result column with no input pattern.
  EXPECT_EQ(CellInputPattern(GridColumnKind::MeanRebound), "");
}

TEST(ReadingsGrid, HiddenMeasurementsLeaveTwentyFiveColumnsWithCalcDepthAndCoresOpen) {
  Panes p({TableMember("梁1", 2)}, false);
  // Without the measurements and their average the grid has 24 columns besides the header; the
  // computed depth moves to 17 and the core to 24, and only these two are editable.
  EXPECT_EQ(p.grid->model()->columnCount() + 1, 25);
  EXPECT_EQ(p.grid->model()->headerData(16, Qt::Horizontal, Qt::DisplayRole).toString(), "碳化\n计算");
  EXPECT_EQ(p.grid->model()->headerData(23, Qt::Horizontal, Qt::DisplayRole).toString(), "芯样\n强度");
  for (int column = 1; column <= 24; ++column) {
    EXPECT_EQ(bool(At(p, 0, column).flags() & Qt::ItemIsEditable), column == 17 || column == 24) << column;
  }
  // A core strength typed with the measurements hidden reaches the member.
  SetCell(p, 0, 24, "35.5");
  QTRY_COMPARE(p.Current().coreStrength[0], 35.5f);
  // 1.3 in the computed depth becomes 6 quarters in the area and in all three hidden measurements.
  SetCell(p, 0, 17, "1.3");
  EXPECT_EQ(p.Current().areaCarbonation[0], 6);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(p.Current().carbonationReadings[0][k], 6);
}

TEST(ReadingsGrid, ColumnsHeadersAndSizes) {
  Panes p({TableMember("梁1", 4)});
  ReadingsGridModel* model = p.grid->model();
  // 28 model columns: 16 readings, then 12 named columns whose fixed widths follow in order.
  EXPECT_EQ(model->columnCount() + 1, 29);
  QStringList headers;
  for (int c = 0; c < model->columnCount(); ++c) headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(headers.mid(0, 3), QStringList({"01", "02", "03"}));
  EXPECT_EQ(headers[15], "16");
  EXPECT_EQ(headers.mid(16), QStringList({"碳化\n1", "碳化\n2", "碳化\n3", "碳化\n平均", "碳化\n计算",
                                          "平均\n回弹", "角度\n修正", "面\n修正", "换算\n强度",
                                          "泵送\n修正", "修正后\n强度", "芯样\n强度"}));
  const int widths[] = {38, 38, 38, 38, 38, 41, 40, 40, 45, 40, 50, 40};
  QTableView* view = p.grid->grid();
  // Reading columns are 28 wide; rows are fixed at 25 and headed " 1区", with a leading space for
  // one-digit numbers.
  for (int c = 0; c < 16; ++c) EXPECT_EQ(view->columnWidth(c), 28);
  for (int k = 0; k < 12; ++k) EXPECT_EQ(view->columnWidth(16 + k), widths[k]) << k;
  EXPECT_EQ(view->verticalHeader()->width(), 40);
  EXPECT_EQ(view->horizontalHeader()->height(), 40);
  EXPECT_EQ(view->rowHeight(3), 25);
  EXPECT_EQ(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), " 1区");
  EXPECT_EQ(view->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
  // Results of the member as stored.
  const MemberRecord& m = p.Current();
  EXPECT_EQ(Cell(p, 1, 22), QString::asprintf("%.1f", m.meanRebound[1]));
  EXPECT_EQ(Cell(p, 1, 25), QString::asprintf("%.1f", m.convertedStrength[1]));
  EXPECT_EQ(Cell(p, 1, 1), QString::number(m.readings[1][0]));
  // Area 1 has no core, so its core cell shows "--".
  EXPECT_EQ(Cell(p, 1, kCore), "--");
}

TEST(ReadingsGrid, StrengthsOutsideTheRangeAreShownAgainstIt) {
  MemberRecord low = TableMember("低", 1);
  // All readings 12 convert below the 10.0 bound and all readings 70 above 60.0; columns 25 and 27
  // show the bound with its sign.
  for (auto& r : low.readings[0]) r = 12;
  MemberRecord high = TableMember("高", 1);
  for (auto& r : high.readings[0]) r = 70;
  Panes p({low, high});
  EXPECT_EQ(Cell(p, 0, 25), "<10.0");
  // SetCurrentMember switches the grid to member 1 without rebuilding the panes.
  p.app.SetCurrentMember(1);
  EXPECT_EQ(Cell(p, 0, 25), ">60.0");
  EXPECT_EQ(Cell(p, 0, 27), ">60.0");
}

TEST(ReadingsGrid, SixteenEqualReadingsAreColouredThreeLowThenThreeHigh) {
  MemberRecord member = TableMember("梁1", 1);
  for (auto& r : member.readings[0]) r = 38;
  Panes p({member});
  const QColor low(255, 244, 243), high(255, 246, 143), white(Qt::white);
  for (int j = 1; j <= 16; ++j) {
    // With sixteen equal readings the three marked low are the first three and the three marked
    // high the next three; the rest stay white.
    QColor expected = j <= 3 ? low : j <= 6 ? high : white;
    EXPECT_EQ(At(p, 0, j).data(Qt::BackgroundRole).value<QColor>(), expected) << j;
  }
  EXPECT_FALSE(At(p, 0, kCore).data(Qt::BackgroundRole).isValid());
  // Without the highlight no reading is coloured.
  p.app.settings().highlightDiscarded = 0;
  p.app.NotifySettingsChanged();
  for (int j = 1; j <= 16; ++j) EXPECT_FALSE(At(p, 0, j).data(Qt::BackgroundRole).isValid()) << j;
}

TEST(ReadingsGrid, AreasAreAddedUpToSeventyOneAndTheLastDeleted) {
  Panes p({TableMember("梁1", 10)});
  // Each command comes from a freshly built context menu, found by the object name cmd<id>, and
  // must be enabled when triggered.
  auto contextCommand = [&p](int id) {
    std::unique_ptr<QMenu> menu(p.grid->BuildContextMenu());
    QAction* a = menu->findChild<QAction*>(QStringLiteral("cmd%1").arg(id));
    ASSERT_NE(a, nullptr) << id;
    ASSERT_TRUE(a->isEnabled()) << id;
    a->trigger();
  };
  MemberRecord before = p.Current();
  // 10 + 20 = 30 areas; a new area gets readings 0, measurements and depth -1 and no core.
  contextCommand(cmd::kAdd20Areas);
  EXPECT_EQ(p.Current().areaCount, 30);
  EXPECT_EQ(p.grid->model()->areaRows(), 30);
  // A new area: readings 0, measurements and depth not measured, no core.
  EXPECT_EQ(p.Current().readings[29][0], 0);
  EXPECT_EQ(p.Current().carbonationReadings[29][2], -1);
  EXPECT_LE(p.Current().coreStrength[29], 0.0f);
  EXPECT_EQ(Cell(p, 29, kMeasure1), "--");
  EXPECT_EQ(p.grid->model()->headerData(29, Qt::Vertical, Qt::DisplayRole).toString(), "30区");
  // The first areas are untouched.
  EXPECT_EQ(std::memcmp(p.Current().readings, before.readings, 10 * 16), 0);
  // 30 + 20 + 20 = 70; adding 5 stops at 71, and adding one more leaves 71.
  contextCommand(cmd::kAdd20Areas);
  contextCommand(cmd::kAdd20Areas);
  EXPECT_EQ(p.Current().areaCount, 70);
  contextCommand(cmd::kAdd5Areas);
  EXPECT_EQ(p.Current().areaCount, 71);
  contextCommand(cmd::kAddArea);
  EXPECT_EQ(p.Current().areaCount, 71);
  EXPECT_EQ(p.grid->model()->areaRows(), 71);
  // areaAngle, right after the 71st area's readings, is not written.
  EXPECT_EQ(std::memcmp(p.Current().areaAngle, before.areaAngle, sizeof before.areaAngle), 0);
  // The record must equal its own evaluation, so adding areas left the results current.
  MemberRecord expected = p.Current();
  EXPECT_TRUE(SameBytes(p.Current(), Expected(p, expected)));

  // Deleting removes the last area, 71 → 70, and selects the new last row, index 69, in document
  // and view alike.
  contextCommand(cmd::kDeleteArea);
  EXPECT_EQ(p.Current().areaCount, 70);
  EXPECT_EQ(p.grid->model()->areaRows(), 70);
  EXPECT_EQ(p.app.document().currentArea(), 69);
  EXPECT_EQ(p.grid->grid()->currentIndex().row(), 69);
}

TEST(ReadingsGrid, AddedAreasAreNotMeasuredAndLeaveTheMembersDepth) {
  MemberRecord member = TableMember("梁1", 10);
  for (int a = 0; a < 10; ++a) {
    for (int k = 0; k < 3; ++k) member.carbonationReadings[a][k] = 8;
    member.areaCarbonation[a] = 8;  // 2.0 mm everywhere
  }
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "measurements shown" : "measurements hidden");
    Panes p({member}, shown);
    // Each pass builds its own panes; counts are taken after Flush both times so they compare like
    // with like.
    ASSERT_FLOAT_EQ(p.Current().meanCarbonation, 2.0f);
    p.app.history().Flush();
    const int steps = p.app.history().stack()->count();
    p.grid->RunCommand(cmd::kAdd5Areas);
    p.app.history().Flush();
    EXPECT_EQ(p.app.history().stack()->count(), steps + 1);  // 增加5个测区 is one step
    ASSERT_EQ(p.Current().areaCount, 15);
    for (int a = 10; a < 15; ++a) {
      EXPECT_EQ(p.Current().areaCarbonation[a], -1) << a;
      for (int k = 0; k < 3; ++k) EXPECT_EQ(p.Current().carbonationReadings[a][k], -1) << a;
    }
    // The mean of the ten measured areas, not of fifteen with five zeros.
    EXPECT_FLOAT_EQ(p.Current().meanCarbonation, 2.0f);
    // A single added area is likewise unmeasured and leaves the mean at 2.0.
    p.grid->AddOneArea();
    EXPECT_EQ(p.Current().areaCarbonation[15], -1);
    EXPECT_FLOAT_EQ(p.Current().meanCarbonation, 2.0f);
  }
}

TEST(ReadingsGrid, DeleteEmptiesADepthCellAndTheAreaIsNotMeasured) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "measurements shown" : "measurements hidden");
    MemberRecord member = TableMember("梁1", 3);
    member.areaCarbonation[1] = 8;
    for (int k = 0; k < 3; ++k) member.carbonationReadings[1][k] = 8;
    Panes p({member}, shown);
    // The depth cell is the area column with measurements shown and the computed-depth column with
    // them hidden.
    const int column = FindGridColumn(shown, shown ? GridColumnKind::AreaCarbonation
                                                   : GridColumnKind::CalcCarbonation);
    QTableView* view = p.grid->grid();
    view->setFocus();
    view->setCurrentIndex(At(p, 1, column));
    // Delete on the focused cell clears the area's depth and all three of its measurements.
    QTest::keyClick(view, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(p.Current().areaCarbonation[1], -1);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(p.Current().carbonationReadings[1][k], -1);
    // Areas 1 and 3 keep their 1.0 mm: the depth is theirs, not a mean with a zero.
    EXPECT_FLOAT_EQ(p.Current().meanCarbonation, 1.0f);
    if (shown) EXPECT_EQ(Cell(p, 1, column), "--");
    // With no area measured the 碳化计算 column shows no depth rather than 0.0.
    for (int a : {0, 2}) {
      view->setCurrentIndex(At(p, a, column));
      QTest::keyClick(view, Qt::Key_Delete);
    }
    // A negative mean marks that no area is measured.
    EXPECT_LT(p.Current().meanCarbonation, 0.0f);
    const int calc = FindGridColumn(shown, GridColumnKind::CalcCarbonation);
    EXPECT_EQ(Cell(p, 0, calc), "--");
  }
}

TEST(ReadingsGrid, DeletingTheLastOfThreeAreasSelectsAreaOne) {
  MemberRecord member = TableMember("梁1", 3);
  member.areaCarbonation[2] = 6;
  member.carbonationReadings[2][0] = 6;
  Panes p({member});
  ASSERT_TRUE(p.grid->IsCommandEnabled(cmd::kDeleteArea));
  // Deleting index 2 of three leaves two areas and selects index 1, the new last one.
  p.grid->RunCommand(cmd::kDeleteArea);
  EXPECT_EQ(p.Current().areaCount, 2);
  EXPECT_EQ(p.app.document().currentArea(), 1);
  EXPECT_EQ(p.grid->grid()->currentIndex().row(), 1);
  // The deleted slot is cleared for a later area.
  for (auto r : p.Current().readings[2]) EXPECT_EQ(r, 0);
  EXPECT_EQ(p.Current().areaCarbonation[2], -1);
  EXPECT_EQ(p.Current().carbonationReadings[2][0], -1);
}

TEST(ReadingsGrid, DeletingTheOnlyAreaClearsItsReadings) {
  Panes p({TableMember("梁1", 1)});
  // The single area is not removed and the count stays 1, but its readings are set to 0 and it
  // stays selected.
  p.grid->DeleteLastArea();
  EXPECT_EQ(p.Current().areaCount, 1);
  EXPECT_EQ(p.grid->model()->areaRows(), 1);
  for (auto r : p.Current().readings[0]) EXPECT_EQ(r, 0);
  EXPECT_EQ(p.app.document().currentArea(), 0);
}

TEST(ReadingsGrid, ContextMenuOffersTheInputDialogOnlyInTeachingMode) {
  Panes p({TableMember("梁1", 2)});
  std::unique_ptr<QMenu> menu(p.grid->BuildContextMenu());
  // Outside teaching mode the input dialog's action is absent from the menu, not merely disabled,
  // and the five area commands stay in order.
  EXPECT_EQ(menu->findChild<QAction*>("cmd32771"), nullptr);
  QStringList texts;
  for (QAction* a : menu->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"增加测区", "删除测区", "增加5个测区", "增加10个测区", "增加20个测区"}));
  p.app.SetTeachingMode(true);
  menu.reset(p.grid->BuildContextMenu());
  QAction* input = menu->findChild<QAction*>("cmd32771");
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->text(), "回弹值与碳化值输入");
  EXPECT_TRUE(input->isEnabled());
}

TEST(ReadingsGrid, SelectedRowIsTheCurrentArea) {
  Panes p({TableMember("梁1", 5), TableMember("梁2", 3)});
  QTableView* view = p.grid->grid();
  QRect cell = view->visualRect(At(p, 3, kMeasure2));
  // A click in a row's cell makes that row the document's current area.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(p.app.document().currentArea(), 3);
  // Another member shows its own areas from the first.
  p.app.SetCurrentMember(1);
  EXPECT_EQ(p.grid->shownMember(), 1);
  EXPECT_EQ(p.grid->model()->areaRows(), 3);
  EXPECT_EQ(p.app.document().currentArea(), 0);
}

TEST(ReadingsGrid, ACellEditIsOneStepOfTheHistoryShownFromTheRecord) {
  // The name is nine characters of two GBK bytes each, so the short name keeps four whole
  // characters, 8 bytes.
  MemberRecord member = TableMember("一个很长的构件名称", 4);
  Panes p({member});
  const MemberRecord before = p.Current();
  p.app.history().Flush();
  const int steps = p.app.history().stack()->count();
  SetCell(p, 2, kMeasure1, "1.30");
  p.app.history().Flush();
  // One cell edit adds exactly one history step, though it changes several fields.
  EXPECT_EQ(p.app.history().stack()->count(), steps + 1);
  EXPECT_EQ(p.Current().carbonationReadings[2][0], int8_t{5});
  EXPECT_EQ(p.Current().areaCount, 4);
  EXPECT_EQ(std::memcmp(p.Current().readings, before.readings, sizeof before.readings), 0);
  // The short name follows the name, whole characters within 8 bytes.
  EXPECT_EQ(FieldText(p.Current().shortName), TruncateGbk(FieldText(before.name), 8));
  EXPECT_EQ(FieldText(p.Current().shortName).size(), 8u);
  // The cell shows what the record holds, not what was typed.
  EXPECT_EQ(Cell(p, 2, kMeasure1), "1.25");
  // Undo restores every byte, and the cell shows the old measurement as DepthText formats it with
  // two decimals.
  p.app.history().Undo();
  EXPECT_TRUE(SameBytes(p.Current(), before));
  EXPECT_EQ(Cell(p, 2, kMeasure1), QString::fromStdString(DepthText(before.carbonationReadings[2][0], 2)));
}

}  // namespace
}  // namespace korvane
