// The member data panel driven by its controls: each handler's effect on the stored member,
// the re-evaluation, and the settings files the two switches write.

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "calc/standards_catalogue.h"
#include "model/command_ids.h"
#include "pane_fixture.h"
#include "records/dates.h"
#include "settings/print_config_file.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

using test::Panes;
using test::ReadBytes;
using test::SameBytes;
using test::TableMember;

// Returns a copy of the member evaluated with kUseStoredCorrection and the application's
// calculator. Taking the record by value leaves the caller's copy as it was, so a test can set the
// fields it expects a control to change and compare the result byte for byte with the member the
// panel stored.
MemberRecord Evaluated(Panes& p, MemberRecord m) {
  EvaluateMember(m, kUseStoredCorrection, p.app.calc());
  return m;
}

// Types into a line edit as the user does, then moves the focus away.
void TypeAndLeave(Panes& p, QLineEdit* edit, const QString& text) {
  // Selecting all and pressing Backspace empties the box first, so the typed text replaces the old
  // contents instead of being added to them.
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
  // Moving the focus to the grid is what ends the typing here; the tests below check the stored
  // member only after this, and processEvents lets queued handlers run first.
  p.grid->grid()->setFocus();
  QApplication::processEvents();
}

// Each box is checked against the record it was built from. The result boxes are compared with the
// number of decimals the panel uses: one for mean strength, estimated strength and mean
// carbonation, two for the standard deviation.
TEST(MemberPanel, ShowsTheCurrentMember) {
  MemberRecord m = TableMember("柱A", 10);
  SetFieldGbk(m.castDate, FormatDateGbk({2021, 3, 4}));
  SetFieldGbk(m.testDate, FormatDateGbk({2021, 6, 1}));
  m.floor = -3;
  m.calibBefore = 2;
  m.calibAfter = 4;
  (void)SetFieldUtf8(m.instrumentModel, "HT225");
  m.kind = 1;
  Panes p({m});
  const MemberRecord& s = p.Current();
  EXPECT_EQ(p.Find<QLineEdit>("1002")->text(), "柱A");
  EXPECT_EQ(p.Find<QDateEdit>("1003")->date(), QDate(2021, 3, 4));
  EXPECT_EQ(p.Find<QDateEdit>("1004")->date(), QDate(2021, 6, 1));
  EXPECT_EQ(p.Find<QDateEdit>("1003")->text(), "2021年03月04日");
  EXPECT_EQ(p.Find<QLineEdit>("1041")->text(), "-3");
  EXPECT_EQ(p.Find<QLineEdit>("1018")->text(), "HT225");
  EXPECT_EQ(p.Find<QComboBox>("1117")->currentText(), "柱");
  EXPECT_EQ(p.Find<QComboBox>("1009")->currentText(), "C30");
  EXPECT_EQ(p.Find<QComboBox>("1037")->currentText(), "80");
  EXPECT_EQ(p.Find<QComboBox>("1038")->currentText(), "82");
  EXPECT_EQ(p.Find<QComboBox>("1071")->currentText(), QString::fromStdString(std::string(StandardName(5))));
  // The standard list always offers all 29 entries, whatever the member's own standard is.
  EXPECT_EQ(p.Find<QComboBox>("1071")->count(), 29);
  EXPECT_EQ(p.Find<QLineEdit>("1015")->text(), QString::asprintf("%.1f", s.meanStrength));
  EXPECT_EQ(p.Find<QLineEdit>("1012")->text(), QString::asprintf("%.2f", s.stdDev));
  EXPECT_EQ(p.Find<QLineEdit>("1014")->text(), QString::asprintf("%.1f", s.estimatedStrength));
  EXPECT_EQ(p.Find<QLineEdit>("1016")->text(), QString::asprintf("%.1f", s.meanCarbonation));
  EXPECT_TRUE(p.Find<QLineEdit>("1013")->isReadOnly());
}

// Readings of 12 in every area give strengths below the 10.0 lower limit. The boxes compared with
// estimated and other strengths show "<10.0", while mean strength and deviation show "---".
TEST(MemberPanel, ResultsOutsideTheRangeAndUndefined) {
  MemberRecord m = TableMember("低", 3);
  for (int i = 0; i < 3; ++i) {
    for (auto& r : m.readings[i]) r = 12;
  }
  {
    // This inner scope destroys the first fixture before the second one is built from the changed
    // record.
    Panes p({m});
    EXPECT_EQ(p.Find<QLineEdit>("1016")->text(), "1.0");
    EXPECT_EQ(p.Find<QLineEdit>("1013")->text(), "<10.0");
    EXPECT_EQ(p.Find<QLineEdit>("1014")->text(), "<10.0");
    EXPECT_EQ(p.Find<QLineEdit>("1015")->text(), "---");
    EXPECT_EQ(p.Find<QLineEdit>("1012")->text(), "---");
  }
  // Without carbonation the data do not meet the rules: no strength is shown at all.
  for (int i = 0; i < 3; ++i) m.areaCarbonation[i] = -1;
  Panes p({m});
  for (const char* box : {"1016", "1013", "1014", "1015", "1012"}) {
    EXPECT_EQ(p.Find<QLineEdit>(box)->text(), "---") << box;
  }
}

TEST(MemberPanel, FloorTakesDigitsOnlyAndIsClamped) {
  struct Case {
    const char* typed;
    int stored;
    const char* shown;
  } cases[] = {{"12a", 12, "12"}, {"300", 127, "127"}, {"-200", -100, "-100"}, {"1.5", 15, "15"}, {"-7", -7, "-7"}};
  for (const auto& c : cases) {
    // A fresh fixture for each case, so every case starts from an unmodified document and the
    // dataModified check belongs to that case alone.
    Panes p({TableMember("梁1", 2)});
    auto* floor = p.Find<QLineEdit>("1041");
    TypeAndLeave(p, floor, c.typed);
    EXPECT_EQ(p.Current().floor, c.stored) << c.typed;
    EXPECT_EQ(floor->text(), c.shown) << c.typed;
    EXPECT_TRUE(p.app.document().dataModified());
  }
}

TEST(MemberPanel, DeleteKeyIsIgnoredInTheFloorBox) {
  Panes p({TableMember("梁1", 2)});
  auto* floor = p.Find<QLineEdit>("1041");
  TypeAndLeave(p, floor, "45");
  floor->setFocus();
  floor->setCursorPosition(0);
  // Delete at the start of "45" leaves the text as it is, while Backspace at the end still removes
  // a character, so only the Delete key is blocked.
  QTest::keyClick(floor, Qt::Key_Delete);
  EXPECT_EQ(floor->text(), "45");
  QTest::keyClick(floor, Qt::Key_End);
  QTest::keyClick(floor, Qt::Key_Backspace);
  EXPECT_EQ(floor->text(), "4");
}

TEST(MemberPanel, SlabTurnsTheHammerUpOntoTheBottomAndReevaluates) {
  MemberRecord m = TableMember("板1", 10);
  Panes p({m});
  MemberRecord before = p.Current();
  // Index 3 of the kind list forces angle 0 (shown as 向上90) and surface 2 (底面), and the member is
  // evaluated again. The byte comparison with Evaluated proves that nothing else changed.
  p.Find<QComboBox>("1117")->setCurrentIndex(3);
  const MemberRecord& s = p.Current();
  EXPECT_EQ(s.kind, 3);
  EXPECT_EQ(s.angle, 0);
  EXPECT_EQ(s.surface, 2);
  EXPECT_EQ(p.Find<QComboBox>("1007")->currentText(), "向上90");
  EXPECT_EQ(p.Find<QComboBox>("1008")->currentText(), "底面");
  MemberRecord expected = before;
  expected.kind = 3;
  expected.angle = 0;
  expected.surface = 2;
  EXPECT_TRUE(SameBytes(s, Evaluated(p, expected)));
  // A beam goes back to horizontal on a side.
  p.Find<QComboBox>("1117")->setCurrentIndex(0);
  EXPECT_EQ(p.Current().angle, 4);
  EXPECT_EQ(p.Current().surface, 0);
  // 其他 keeps both.
  p.Find<QComboBox>("1007")->setCurrentIndex(6);
  // Angle 6 was set first; switching to kind 4 must not overwrite it.
  p.Find<QComboBox>("1117")->setCurrentIndex(4);
  EXPECT_EQ(p.Current().angle, 6);
  EXPECT_EQ(p.Current().kind, 4);
}

TEST(MemberPanel, AngleAndFacePerAreaOrPerMember) {
  Panes p({TableMember("梁1", 4)});
  auto* perArea = p.Find<QCheckBox>("1350");
  auto* angle = p.Find<QComboBox>("1007");
  auto* face = p.Find<QComboBox>("1008");
  // One click sets the member's perAreaFaces flag and also both application settings for per-area
  // angle and surface.
  perArea->click();
  EXPECT_EQ(p.Current().perAreaFaces, 1);
  EXPECT_EQ(p.app.settings().perAreaAngle, 1);
  EXPECT_EQ(p.app.settings().perAreaSurface, 1);
  // Select area 2 in the grid, then change the angle: only that area changes.
  QTableView* view = p.grid->grid();
  // Making a row of the grid current also makes that area current in the document; the assert
  // checks this before the combos are used.
  view->setCurrentIndex(view->model()->index(2, 0));
  ASSERT_EQ(p.app.document().currentArea(), 2);
  MemberRecord before = p.Current();
  angle->setCurrentIndex(1);
  face->setCurrentIndex(1);
  EXPECT_EQ(p.Current().areaAngle[2], 1);
  EXPECT_EQ(p.Current().areaSurface[2], 1);
  EXPECT_EQ(p.Current().angle, before.angle);
  EXPECT_EQ(p.Current().areaAngle[1], before.areaAngle[1]);
  MemberRecord expected = before;
  expected.areaAngle[2] = 1;
  expected.areaSurface[2] = 1;
  EXPECT_TRUE(SameBytes(p.Current(), Evaluated(p, expected)));
  // Another area shows its own angle.
  view->setCurrentIndex(view->model()->index(0, 0));
  // The angle combo is refilled from the newly current area, so it shows area 0's own stored
  // angle.
  EXPECT_EQ(angle->currentIndex(), before.areaAngle[0]);

  perArea->click();
  EXPECT_EQ(p.Current().perAreaFaces, 0);
  // With the per-area switch off again, the angle goes to the member's single angle, and areaAngle
  // keeps its old values.
  angle->setCurrentIndex(7);
  EXPECT_EQ(p.Current().angle, 7);
  EXPECT_EQ(p.Current().areaAngle[0], before.areaAngle[0]);
}

TEST(MemberPanel, StandardFiveOffersCurveOrTable) {
  MemberRecord m = TableMember("梁1", 10);
  m.tableLookup = 0;
  Panes p({m});
  auto* standard = p.Find<QComboBox>("1071");
  auto* curve = p.Find<QRadioButton>("1381");
  auto* table = p.Find<QRadioButton>("1382");
  // The curve and table buttons are shown only for standard 5. Standard 7 hides both of them, and
  // going back to 5 shows them again.
  EXPECT_TRUE(curve->isVisible());
  EXPECT_TRUE(curve->isChecked());
  standard->setCurrentIndex(7);
  EXPECT_EQ(p.Current().standard, 7);
  EXPECT_FALSE(curve->isVisible());
  EXPECT_FALSE(table->isVisible());
  standard->setCurrentIndex(5);
  EXPECT_TRUE(curve->isVisible());
  EXPECT_TRUE(table->isVisible());
  MemberRecord before = p.Current();
  // Choosing the table stores tableLookup = 1 and evaluates the member again, exactly as Evaluated
  // would do with that one field changed.
  table->click();
  EXPECT_EQ(p.Current().tableLookup, 1);
  EXPECT_TRUE(table->isChecked());
  MemberRecord expected = before;
  expected.tableLookup = 1;
  EXPECT_TRUE(SameBytes(p.Current(), Evaluated(p, expected)));
  curve->click();
  EXPECT_EQ(p.Current().tableLookup, 0);
}

TEST(MemberPanel, PumpedIsOfferedWherePumpingMatters) {
  MemberRecord m = TableMember("梁1", 10);
  Panes p({m});
  auto* pumped = p.Find<QCheckBox>("1011");
  EXPECT_TRUE(pumped->isEnabled());
  MemberRecord before = p.Current();
  pumped->click();
  EXPECT_EQ(p.Current().pumped, 1);
  MemberRecord expected = before;
  expected.pumped = 1;
  EXPECT_TRUE(SameBytes(p.Current(), Evaluated(p, expected)));
  // A standard without a rule file here has no pumped table.
  p.Find<QComboBox>("1071")->setCurrentIndex(7);
  EXPECT_FALSE(pumped->isEnabled());
  p.Find<QComboBox>("1071")->setCurrentIndex(12);
  EXPECT_TRUE(pumped->isEnabled());
}

TEST(MemberPanel, AStandardOutsideTheCatalogueIsShownAndStoredAsFive) {
  MemberRecord m = TableMember("梁1", 2);
  // The fixture starts with a valid member. The member with standard -1 is appended afterwards
  // through the document, so it bypasses the fixture's own setup.
  Panes p({TableMember("梁0", 2)});
  m.standard = -1;
  p.app.document().AppendMember(m);
  p.app.SetCurrentMember(1);
  // Making the member current replaces the unknown standard with 5 in the stored record as well as
  // in the combo.
  EXPECT_EQ(p.Member(1).standard, 5);
  EXPECT_EQ(p.Find<QComboBox>("1071")->currentIndex(), 5);
}

// Opens the drop-down calendar of a date picker with a click on its arrow.
QCalendarWidget* OpenCalendar(QDateEdit* picker) {
  // The click lands 6 pixels inside the right edge at half the height, which is where the
  // drop-down arrow is. The wait's result is ignored; callers assert that the calendar is visible.
  QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(picker->width() - 6, picker->height() / 2));
  QCalendarWidget* calendar = picker->calendarWidget();
  if (calendar) (void)QTest::qWaitFor([calendar] { return calendar->window()->isVisible(); });
  return calendar;
}

TEST(MemberPanel, PickingADateInTheCalendarStoresItOnce) {
  MemberRecord m = TableMember("梁1", 2);
  SetFieldGbk(m.testDate, FormatDateGbk({2022, 5, 10}));
  Panes p({m});
  int stores = 0;
  // The counter counts each memberChanged signal, so "stored once" can be checked as exactly one
  // signal per choice.
  QObject::connect(&p.app, &OpenProject::memberChanged, p.host.get(), [&stores](int) { ++stores; });
  auto* picker = p.Find<QDateEdit>("1004");
  QCalendarWidget* calendar = OpenCalendar(picker);
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(calendar->window()->isVisible());
  // "qt_calendar_calendarview" is the object name Qt gives the day table inside QCalendarWidget;
  // key presses sent to it act as in the open calendar.
  auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  // Walking through the month moves the picker but stores nothing yet.
  QTest::keyClick(days, Qt::Key_Right);
  QTest::keyClick(days, Qt::Key_Right);
  QApplication::processEvents();
  EXPECT_EQ(stores, 0);
  // Two Right presses move from the 10th to the 12th. Return picks that day, closes the calendar
  // and stores it, so the count reaches 1 and stays there after further events.
  QTest::keyClick(days, Qt::Key_Return);
  QTRY_VERIFY(!calendar->window()->isVisible());
  QTRY_COMPARE(stores, 1);
  QApplication::processEvents();
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(FieldText(p.Current().testDate), FormatDateGbk({2022, 5, 12}));

  // However the calendar is closed, the record ends with the date the picker shows, stored
  // at most once per opening.
  calendar = OpenCalendar(picker);
  QTest::keyClick(days, Qt::Key_Right);
  // Whether Escape keeps the day the user moved to or goes back is not fixed, so the test accepts
  // at most one more store and checks only that the record matches what the picker shows.
  QTest::keyClick(days, Qt::Key_Escape);
  QTRY_VERIFY(!calendar->window()->isVisible());
  QApplication::processEvents();
  EXPECT_LE(stores, 2);
  const QDate shown = picker->date();
  EXPECT_EQ(FieldText(p.Current().testDate), FormatDateGbk({shown.year(), shown.month(), shown.day()}));
}

TEST(MemberPanel, ADismissedCalendarStoresNothing) {
  MemberRecord first = TableMember("梁1", 2);
  SetFieldGbk(first.castDate, FormatDateGbk({2021, 3, 4}));
  MemberRecord second = TableMember("梁2", 2);  // no casting date
  Panes p({first, second});
  p.app.SetCurrentMember(1);
  auto* cast = p.Find<QDateEdit>("1003");
  // A member without a casting date shows none, not the date of the member shown before.
  ASSERT_EQ(cast->text(), QStringLiteral("未设置"));
  // The modified flag is cleared so that a store caused by a dismissed calendar would show up.
  p.app.document().SetModified(false);
  QCalendarWidget* calendar = OpenCalendar(cast);
  ASSERT_NE(calendar, nullptr);
  auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
  ASSERT_NE(days, nullptr);
  QTest::keyClick(days, Qt::Key_Right);
  QTest::keyClick(days, Qt::Key_Escape);
  QTRY_VERIFY(!calendar->window()->isVisible());
  QApplication::processEvents();
  // Moving a day and pressing Escape must leave the empty casting date empty and the document
  // unmodified. The first member's date must not have been copied over either.
  EXPECT_EQ(FieldText(p.Current().castDate), "");
  EXPECT_FALSE(p.app.document().dataModified());
  EXPECT_EQ(FieldText(p.Member(0).castDate), FormatDateGbk({2021, 3, 4}));
  // The picker goes back to showing no date.
  EXPECT_EQ(cast->text(), QStringLiteral("未设置"));

  // A day clicked with the mouse is a choice: it is stored.
  calendar = OpenCalendar(cast);
  // Row 4, column 3 of the day table is some day inside the shown month. The date is read back
  // from the calendar after the click, so the test does not depend on which day it is.
  const QModelIndex day = days->model()->index(4, 3);
  QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, days->visualRect(day).center());
  QTRY_VERIFY(!calendar->window()->isVisible());
  const QDate clicked = calendar->selectedDate();
  EXPECT_GT(clicked, QDate(1900, 1, 1));
  QTRY_COMPARE(FieldText(p.Current().castDate), FormatDateGbk({clicked.year(), clicked.month(), clicked.day()}));
  EXPECT_EQ(cast->date(), clicked);
  EXPECT_TRUE(p.app.document().dataModified());
}

TEST(MemberPanel, TypedDatesAndATestDateCarryingATimeOfDay) {
  MemberRecord first = TableMember("梁1", 2);
  SetFieldGbk(first.testDate, FormatDateGbk({2022, 5, 10}));
  MemberRecord second = TableMember("梁2", 2);
  // A date followed by a time: the picker cannot show it and keeps the previous date.
  const std::string withTime = FormatDateGbk({2022, 5, 10}) + "10:20:30";
  SetFieldGbk(second.testDate, withTime);
  Panes p({first, second});
  auto* cast = p.Find<QDateEdit>("1003");
  // Setting the date in code goes through the same handler and stores it at once.
  cast->setDate(QDate(2020, 1, 2));
  EXPECT_EQ(FieldText(p.Current().castDate), FormatDateGbk({2020, 1, 2}));

  p.app.SetCurrentMember(1);
  auto* test = p.Find<QDateEdit>("1004");
  // The second member's date with a time cannot be shown, so the picker still holds 2022-05-10
  // from the first member.
  ASSERT_EQ(test->date(), QDate(2022, 5, 10));
  // Picking that same day keeps the time of day.
  QCalendarWidget* calendar = OpenCalendar(test);
  ASSERT_NE(calendar, nullptr);
  // Return without moving picks the date already shown. The stored text keeps its time of day
  // because the day did not change.
  QTest::keyClick(calendar->findChild<QTableView*>("qt_calendar_calendarview"), Qt::Key_Return);
  QTRY_VERIFY(!calendar->window()->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(FieldText(p.Current().testDate), withTime);
  // Another day replaces it.
  test->setDate(QDate(2022, 5, 11));
  EXPECT_EQ(FieldText(p.Current().testDate), FormatDateGbk({2022, 5, 11}));
}

TEST(MemberPanel, ATypedYearIsStoredOnceWhenComplete) {
  MemberRecord m = TableMember("梁1", 2);
  SetFieldGbk(m.castDate, FormatDateGbk({2019, 4, 8}));
  Panes p({m});
  int stores = 0;
  QObject::connect(&p.app, &OpenProject::memberChanged, p.host.get(), [&stores](int) { ++stores; });
  auto* cast = p.Find<QDateEdit>("1003");
  cast->setFocus();
  cast->setSelectedSection(QDateTimeEdit::YearSection);
  // Typing the four digits of the year only edits the section. Nothing is stored until Return ends
  // the edit, which then stores exactly once.
  QTest::keyClicks(cast, "2021");
  EXPECT_EQ(stores, 0);
  QTest::keyClick(cast, Qt::Key_Return);
  EXPECT_EQ(stores, 1);
  EXPECT_EQ(FieldText(p.Current().castDate), FormatDateGbk({2021, 4, 8}));
}

// Types text key by key, as an input method delivers characters.
void TypeText(QWidget* widget, const QString& text) {
  // Each character is sent as a press and a release with key code 0 and only the text. sendEvent
  // delivers both at once, before the next character.
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(widget, &release);
  }
}

TEST(MemberPanel, TextsLeftInTheBoxesAfterTheCurrentMemberWasRemovedAreNotStored) {
  Panes p({TableMember("梁1", 2), TableMember("梁2", 2)});
  p.app.SetCurrentMember(1);
  const MemberRecord first = p.Member(0);
  auto* floor = p.Find<QLineEdit>("1041");
  floor->setFocus();
  // The "5" stays in the floor box, still uncommitted, while its member is removed.
  QTest::keyClicks(floor, "5");
  auto* model = p.Find<QLineEdit>("1018");
  // The current index now points past the list until another member is made current.
  p.app.document().RemoveMember(1);
  // Moving the focus away from the floor box now happens after the removal, so neither the floor
  // text nor the "HT" typed next may reach the remaining member.
  model->setFocus();
  QTest::keyClicks(model, "HT");
  p.grid->grid()->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(p.app.document().members().GetSize(), 1);
  EXPECT_TRUE(SameBytes(p.Member(0), first));
}

TEST(MemberPanel, NameAndTextsAreLimitedInBytes) {
  Panes p({TableMember("梁1", 2)});
  auto* name = p.Find<QLineEdit>("1002");
  name->setFocus();
  name->selectAll();
  TypeText(name, "二层梁");
  EXPECT_EQ(FieldUtf8(p.Current().name), "二层梁");
  // 23 Chinese characters fill the 46 bytes; the 24th is refused.
  name->selectAll();
  // Each 梁 takes two of the name's 46 bytes, so 23 of them fit and the 24th key press is refused.
  TypeText(name, QString(24, QChar(0x6881)));
  EXPECT_EQ(FieldUtf8(p.Current().name), QString(23, QChar(0x6881)).toStdString());
  // A text set from elsewhere that is too long leaves the stored name.
  name->setText(QString(47, QLatin1Char('x')));
  EXPECT_EQ(name->text(), QString(23, QChar(0x6881)));

  auto* model = p.Find<QLineEdit>("1018");
  model->setFocus();
  // Only four of the six characters fit into the model field; the box is cut back to the stored
  // text when the focus leaves.
  TypeText(model, "回弹仪型号号");
  p.grid->grid()->setFocus();
  EXPECT_EQ(FieldUtf8(p.Current().instrumentModel), "回弹仪型");
  EXPECT_EQ(model->text(), "回弹仪型");
  // Of the 23 characters typed, the number field keeps the first 19.
  TypeAndLeave(p, p.Find<QLineEdit>("1019"), "NO-12345678901234567890");
  EXPECT_EQ(FieldUtf8(p.Current().instrumentNo), "NO-1234567890123456");
}

TEST(MemberPanel, GradeCalibrationAndSurfaceLists) {
  Panes p({TableMember("梁1", 10)});
  MemberRecord before = p.Current();
  // Index 13 of the grade list stores the text "C80". The later fields are checked the same way,
  // and then the whole record is compared with a fresh evaluation.
  p.Find<QComboBox>("1009")->setCurrentIndex(13);
  EXPECT_EQ(FieldText(p.Current().designGrade), "C80");
  p.Find<QComboBox>("1037")->setCurrentIndex(0);
  p.Find<QComboBox>("1038")->setCurrentIndex(4);
  p.Find<QComboBox>("1010")->setCurrentIndex(1);
  p.Find<QComboBox>("1006")->setCurrentIndex(1);
  const MemberRecord& s = p.Current();
  EXPECT_EQ(s.calibBefore, 0);
  EXPECT_EQ(s.calibAfter, 4);
  EXPECT_EQ(s.moisture, 1);
  EXPECT_EQ(s.texture, 1);
  MemberRecord expected = before;
  SetFieldGbk(expected.designGrade, "C80");
  expected.calibBefore = 0;
  expected.calibAfter = 4;
  expected.moisture = 1;
  expected.texture = 1;
  EXPECT_TRUE(SameBytes(s, Evaluated(p, expected)));
}

TEST(MemberPanel, ShowCarbonationWritesTarnIniAndRebuildsTheGridOfTheCurrentMember) {
  Panes p({TableMember("梁1", 2), TableMember("梁2", 5)}, false);
  p.app.SetCurrentMember(1);
  // Without carbonation columns the count is 25. Ticking the box rebuilds the grid with 29, still
  // for member 1 and its 5 areas.
  ASSERT_EQ(p.grid->model()->columnCount() + 1, 25);
  auto* box = p.Find<QCheckBox>("1330");
  EXPECT_FALSE(box->isChecked());
  box->click();
  EXPECT_EQ(p.grid->model()->columnCount() + 1, 29);
  EXPECT_EQ(p.grid->model()->areaRows(), 5);
  EXPECT_EQ(p.grid->shownMember(), 1);
  // The switch is written at once to tarn.ini, a 108-byte file whose byte 36 holds it as 1 or 0.
  auto bytes = ReadBytes(p.appDir + "tarn.ini");
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(bytes[36], 1);
  box->click();
  EXPECT_EQ(p.grid->model()->columnCount() + 1, 25);
  EXPECT_EQ(ReadBytes(p.appDir + "tarn.ini")[36], 0);
}

TEST(MemberPanel, MarkWeakestWritesThePrintConfiguration) {
  Panes p({TableMember("梁1", 2)});
  // The print configuration is removed first, so the bytes read afterwards come from the click
  // itself.
  std::filesystem::remove(p.appDir + "prtcfg.cfg");
  int settingsSignals = 0;
  QObject::connect(&p.app, &OpenProject::settingsChanged, p.host.get(), [&] { ++settingsSignals; });
  p.Find<QCheckBox>("1353")->click();
  EXPECT_EQ(p.app.printConfig().markThreeWeakest, 1);
  EXPECT_GE(settingsSignals, 1);
  auto bytes = ReadBytes(p.appDir + "prtcfg.cfg");
  // The flag ends up in byte 5660 of the 5672-byte file, and a second click writes 0 there.
  ASSERT_EQ(bytes.size(), 5672u);
  EXPECT_EQ(bytes[5660], 1);
  p.Find<QCheckBox>("1353")->click();
  EXPECT_EQ(ReadBytes(p.appDir + "prtcfg.cfg")[5660], 0);
}

TEST(MemberPanel, TheNameBoxSaysItsLimitWhenItIsReached) {
  Panes p({TableMember("梁1", 2)});
  auto* name = p.Find<QLineEdit>("1002");
  EXPECT_EQ(name->toolTip(), QStringLiteral("最多可输入23个汉字（或46个字母、数字）"));
  name->setFocus();
  name->selectAll();
  // 柱 × 24, typed as an input method delivers it: one key event per character.
  for (int k = 0; k < 24; ++k) {
    // Only press events are sent, as an input method does. The 24th press is refused and leaves 23
    // characters in the box.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x67f1)));
    QApplication::sendEvent(name, &press);
  }
  EXPECT_EQ(name->text().size(), 23);
  // Said in the status line (among what the evaluations of the 23 edits say there).
  const auto& said = p.ui.statuses;
  // The status line gets other messages from the evaluations after each accepted character, so the
  // test only looks for the limit message somewhere among them.
  EXPECT_NE(std::find(said.begin(), said.end(), "已达到长度上限：最多可输入23个汉字（或46个字母、数字）"),
            said.end());
}

TEST(MemberPanel, BatchCommandIsOfferedWheneverMembersAreTicked) {
  // A project made in the window: no file was ever opened.
  Panes p({TableMember("梁1", 2), TableMember("梁2", 2)});
  // fileOpened is false, so the command must not depend on an opened file.
  ASSERT_FALSE(p.app.state().fileOpened);
  EXPECT_TRUE(p.view->HandlesCommand(cmd::kBatchEvaluate));
  // The command belongs to the view but stays disabled until at least one member is ticked.
  EXPECT_FALSE(p.view->IsCommandEnabled(cmd::kBatchEvaluate));  // nothing ticked
  p.app.SetTicked(1, true);
  EXPECT_TRUE(p.view->IsCommandEnabled(cmd::kBatchEvaluate));
  EXPECT_FALSE(p.batch->batchMode());
  // Running it switches the batch pane into batch mode and enables its button "1329".
  p.view->RunCommand(cmd::kBatchEvaluate);
  EXPECT_TRUE(p.batch->batchMode());
  EXPECT_TRUE(p.Find<QPushButton>("1329")->isEnabled());
}

}  // namespace
}  // namespace korvane
