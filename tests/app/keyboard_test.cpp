// The window without a mouse: every command in the menus, F6 and Tab through every pane, and
// dates typed into the date pickers.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QDockWidget>
#include <QMenuBar>
#include <set>

#include "app/main_window.h"
#include "model/command_ids.h"
#include "model/command_table.h"
#include "records/gbk_text.h"
#include "window_fixture.h"

namespace korvane {
namespace {

// Every action a menu of the menu bar holds, submenus included.
void CollectMenuActions(const QList<QAction*>& actions, std::set<QAction*>& out) {
  for (QAction* a : actions) {
    out.insert(a);
    // The recursion walks into every submenu, so a command reachable only through a nested menu
    // still counts; the submenu's own action is inserted as well, and the set keeps each action
    // once.
    if (QMenu* sub = a->menu()) CollectMenuActions(sub->actions(), out);
  }
}

// Gathers the toolbar commands, the two context menus' commands and each command that has a menu
// text or tooltip, then requires each one's action to sit somewhere under the menu bar, so the
// keyboard can reach it.
TEST(Keyboard, EveryCommandOfTheToolbarAndContextMenusHasAMenuEntry) {
  test::Window w;
  std::set<QAction*> inMenus;
  CollectMenuActions(w.frame->menuBar()->actions(), inMenus);
  std::vector<int> ids(ToolbarLayout().begin(), ToolbarLayout().end());
  // The member list's and the readings grid's context menus.
  for (int id : {cmd::kAddMember, cmd::kBatchAdd, cmd::kDeleteMembers, cmd::kImportFile, cmd::kSaveTicked,
                 cmd::kRenameMember, cmd::kTickAll, cmd::kToggleTicks, cmd::kReadingsInput, cmd::kAddArea,
                 cmd::kDeleteArea, cmd::kAdd5Areas, cmd::kAdd10Areas, cmd::kAdd20Areas}) {
    ids.push_back(id);
  }
  // Every command with a text of its own.
  for (const CommandText& text : AllCommandTexts()) {
    if (!text.menuText.empty() || !text.tooltip.empty()) ids.push_back(text.id);
  }
  for (int id : ids) {
    // Id 0 is skipped and never looked up as a command.
    if (id == 0) continue;
    QAction* action = w.Cmd(id);
    // ASSERT stops the test at the first id without an action, before the text of a null action
    // would be read below.
    ASSERT_NE(action, nullptr) << id;
    EXPECT_TRUE(inMenus.count(action)) << id << " " << action->text().toStdString();
  }
}

TEST(Keyboard, AddMemberFromTheMenuBarReachesItsDialog) {
  test::Window w;
  bool shown = false;
  test::OnNextModal([&shown](QWidget* modal) {
    // The dialog is told apart by its class name string, and rejected so that trigger returns and
    // the flag can be checked.
    shown = modal->inherits("korvane::AddMemberDialog");
    qobject_cast<QDialog*>(modal)->reject();
  });
  w.Cmd(cmd::kAddMember)->trigger();
  EXPECT_TRUE(shown);
}

// The pane that holds the focus: 0-3 the four panes, 4 the strength chart, -1 none.
int FocusedPane(const test::Window& w) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return -1;
  // The four panes are tried before the chart dock, so a focus inside a pane never reports 4; the
  // first pane that is or contains the focus wins.
  for (int i = 0; i < 4; ++i) {
    QWidget* pane = w.frame->pane(static_cast<MainWindow::Pane>(i));
    if (pane == focus || pane->isAncestorOf(focus)) return i;
  }
  auto* dock = w.frame->findChild<QDockWidget*>(QStringLiteral("2502"));
  if (dock && dock->isAncestorOf(focus)) return 4;
  return -1;
}

TEST(Keyboard, F6VisitsEveryPaneInTurnAndShiftF6GoesBack) {
  test::Window w;
  auto* dock = w.frame->findChild<QDockWidget*>(QStringLiteral("2502"));
  ASSERT_NE(dock, nullptr);
  // The dock is shown so the chart can take its turn as stop 4 of the F6 cycle.
  dock->show();
  w.frame->activateWindow();
  w.frame->pane(MainWindow::kMemberPanel)->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(FocusedPane(w), 0);
  std::vector<int> visited;
  // Five presses from pane 0 pass 1, 2, 3, the chart and back to 0, proving that the cycle wraps.
  for (int k = 0; k < 5; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QApplication::processEvents();
    visited.push_back(FocusedPane(w));
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 0}));
  // The member list takes the keys once F6 has brought the focus there.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), w.Table());
  EXPECT_EQ(w.frame->activePane(), MainWindow::kMemberList);
  // Shift+F6 from pane 1 steps back to pane 0.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(FocusedPane(w), 0);
}

TEST(Keyboard, TabFromTheMemberPanelReachesTheMemberList) {
  test::Window w;
  w.frame->activateWindow();
  w.frame->pane(MainWindow::kMemberPanel)->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  bool reached = false;
  // At most 80 Tab presses, so a focus chain that never reaches the list fails instead of looping
  // forever.
  for (int k = 0; k < 80 && !reached; ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    reached = QApplication::focusWidget() == w.Table();
  }
  EXPECT_TRUE(reached);
  // And Tab leaves the list again instead of walking its cells.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_NE(QApplication::focusWidget(), w.Table());
}

std::string StoredCastDate(const test::Window& w) {
  // The current member's stored date field, turned from GBK bytes into UTF-8 text for comparison.
  return GbkToUtf8Lossy(FieldText(w.app.document().members().ElementAt(w.app.document().currentMember()).castDate));
}

TEST(Keyboard, ADateIsTypedIntoAPickerThatShowsNotSet) {
  test::Window w;
  auto* cast = w.frame->findChild<QDateEdit*>(QStringLiteral("1003"));
  ASSERT_NE(cast, nullptr);
  // The picker starts as 未设置 with an empty stored date, so any value found afterwards came from
  // the typing.
  ASSERT_EQ(cast->text(), QStringLiteral("未设置"));
  ASSERT_EQ(StoredCastDate(w), "");
  w.frame->activateWindow();
  cast->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // The eight digits fill year, month and day key by key; Return commits, and the display and the
  // record must both read 2026年09月10日.
  QTest::keyClicks(cast, QStringLiteral("20260910"));
  QTest::keyClick(cast, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(cast->text(), QStringLiteral("2026年09月10日"));
  EXPECT_EQ(StoredCastDate(w), "2026年09月10日");
}

TEST(Keyboard, TodaysDateTypedIsEnteredToo) {
  test::Window w;
  auto* cast = w.frame->findChild<QDateEdit*>(QStringLiteral("1003"));
  ASSERT_NE(cast, nullptr);
  w.frame->activateWindow();
  cast->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QDate today = QDate::currentDate();
  // Today is typed as yyyyMMdd, for example 20260910, and compared as yyyy年MM月dd日.
  QTest::keyClicks(cast, today.toString(QStringLiteral("yyyyMMdd")));
  QTest::keyClick(cast, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(StoredCastDate(w), today.toString(QStringLiteral("yyyy年MM月dd日")).toStdString());
}

TEST(Keyboard, TheCalendarOfADateNotSetOpensAtTheCurrentMonth) {
  test::Window w;
  auto* cast = w.frame->findChild<QDateEdit*>(QStringLiteral("1003"));
  ASSERT_NE(cast, nullptr);
  w.frame->activateWindow();
  cast->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  // Alt+Down opens the drop-down; its window is the popup that holds the calendar.
  QTest::keyClick(cast, Qt::Key_Down, Qt::AltModifier);  // opens the drop-down calendar
  QApplication::processEvents();
  QCalendarWidget* calendar = cast->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  ASSERT_TRUE(calendar->window()->isVisible());
  EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
  EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
  // Hiding the popup without picking a day must leave the record empty.
  calendar->window()->hide();
  QApplication::processEvents();
  EXPECT_EQ(StoredCastDate(w), "");  // dismissed: nothing entered
}

}  // namespace
}  // namespace korvane
