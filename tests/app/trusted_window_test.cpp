// The window a lab can trust with its data, driven as a user would: what the project dialog
// and the member panel show belongs to the open project and member, a shortcut is not an
// edit, and files are offered and remembered under the project's own name.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <filesystem>

#include "app/print_commands.h"
#include "datafile/member_file.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "ui/dialogs/report_select_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::Child;
using test::Click;
using test::OnNextModal;
using test::Window;
using test::WriteDataFile;

// Queues the path for the scripted open dialog, runs 打开, and checks that the document now holds
// that path.
void Open(Window& w, const std::string& path) {
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  ASSERT_EQ(w.app.document().currentPath(), path);
}

// 工程信息 as the dialog shows it; 确定 with a new project name when one is given.
QString ProjectNameShown(Window& w, const QString& typed = {}) {
  // The handler runs when the project dialog comes up. It reads field 1052 before changing
  // anything, so the value returned is what the dialog showed first.
  QString shown;
  OnNextModal([&shown, typed](QWidget* d) {
    shown = Child<QLineEdit>(d, "1052")->text();
    if (typed.isEmpty()) {
      Click(d, "2");
    } else {
      Child<QLineEdit>(d, "1052")->setText(typed);
      Click(d, "1");
    }
  });
  // RunCommand returns true once the command has run; the handler has already finished by then.
  EXPECT_TRUE(w.frame->RunCommand(kProjectInfo));
  return shown;
}

TEST(ProjectInfoInTheWindow, ShowsTheOpenProjectNotThePreviousOneNorUndoneText) {
  Window w;
  const std::string a = w.dir.file("a.KVRA");
  const std::string b = w.dir.file("b.KVRA");
  WriteDataFile(a, {"甲"}, "甲工程");
  WriteDataFile(b, {"乙"}, "乙工程");
  Open(w, a);
  // Shows A's stored name, and then the typed name is kept in the project.
  EXPECT_EQ(ProjectNameShown(w, "甲工程二期"), "甲工程");
  ASSERT_EQ(FieldUtf8(w.app.document().project().projectName), "甲工程二期");

  // Answers the save prompt that comes up when leaving the changed project A.
  w.ui.answers = {MsgAnswer::No};  // the changed project A is not saved
  Open(w, b);
  EXPECT_EQ(ProjectNameShown(w, "乙工程改"), "乙工程");
  EXPECT_EQ(FieldUtf8(w.app.document().project().projectName), "乙工程改");
  // Undone, the dialog shows what the project holds again.
  ASSERT_TRUE(w.frame->RunCommand(kUndo));
  ASSERT_EQ(FieldUtf8(w.app.document().project().projectName), "乙工程");
  EXPECT_EQ(ProjectNameShown(w), "乙工程");
}

TEST(MemberPanelDates, AMemberWithoutDatesNeverShowsAnotherMembersDates) {
  Window w;
  MemberRecord dated = test::NamedMember("有日期");
  (void)SetFieldUtf8(dated.castDate, "2020年05月01日");
  (void)SetFieldUtf8(dated.testDate, "2020年06月02日");
  MemberRecord received = test::NamedMember("仪器传来");  // no dates at all
  const std::string path = w.dir.file("dates.KVRA");
  // The file is written with empty staff and project data, so only the two members differ.
  ASSERT_TRUE(WriteMemberFile(path, StaffNames{}, ProjectInfo{}, std::vector<MemberRecord>{dated, received}));
  Open(w, path);
  auto* cast = w.frame->findChild<QDateEdit*>("1003");
  auto* test = w.frame->findChild<QDateEdit*>("1004");
  ASSERT_TRUE(cast && test);

  struct Step { int member; const char* cast; const char* test; };
  // The order alternates twice, so dates carried from member 0 into member 1 would show on either
  // visit. "未设置" is what an unset date shows.
  const Step steps[] = {{0, "2020年05月01日", "2020年06月02日"}, {1, "未设置", "未设置"},
                        {0, "2020年05月01日", "2020年06月02日"}, {1, "未设置", "未设置"}};
  for (const Step& s : steps) {
    w.app.SetCurrentMember(s.member);
    QApplication::processEvents();
    EXPECT_EQ(cast->text(), QString::fromUtf8(s.cast)) << s.member;
    EXPECT_EQ(test->text(), QString::fromUtf8(s.test)) << s.member;
  }
  // Showing it wrote nothing into the member.
  const MemberRecord& shown = w.app.document().members().ElementAt(1);
  // Both date fields are still empty, and the document is unmodified.
  EXPECT_EQ(FieldText(shown.castDate), "");
  EXPECT_EQ(FieldText(shown.testDate), "");
  EXPECT_FALSE(w.app.document().dataModified());
}

TEST(NameBox, CtrlOWithNothingTypedIsNoChange) {
  Window w;
  const std::string path = w.dir.file("a.KVRA");
  WriteDataFile(path, {"柱1"});
  Open(w, path);
  ASSERT_FALSE(w.app.document().dataModified());
  w.frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.frame.get()));
  auto* name = w.frame->findChild<QLineEdit*>("1002");
  name->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  // Ctrl goes down first, as on a keyboard, then O.
  QTest::keyPress(name, Qt::Key_Control);
  QTest::keyClick(name, Qt::Key_O, Qt::ControlModifier);
  QTest::keyRelease(name, Qt::Key_Control);
  // The count includes the Open call above, so 2 means Ctrl+O brought up the chooser exactly once.
  EXPECT_EQ(w.ui.openDialogs, 2);  // the chooser came up, and was cancelled
  // The streamed front() is evaluated only when the expectation fails, that is, when messages is
  // not empty.
  EXPECT_TRUE(w.ui.messages.empty()) << w.ui.messages.front().text;
  EXPECT_FALSE(w.app.document().dataModified());
  EXPECT_FALSE(w.frame->isWindowModified());
  // Typing still counts at once.
  QTest::keyClick(name, Qt::Key_A);
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(StaffInTheWindow, ConfirmOnANewProjectOpensNoFileChooser) {
  Window w;
  OnNextModal([](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg154");
    // Types a tester name into combo 1364 and accepts the dialog with button "1".
    Child<QComboBox>(d, "1364")->setEditText(QStringLiteral("王五"));
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kStaff));
  // The project has never been saved, but accepting the dialog must not ask for a file name.
  EXPECT_EQ(w.ui.saveDialogs, 0);
  EXPECT_EQ(FieldUtf8(w.app.document().staff().slot[kTester1]), "王五");
  EXPECT_TRUE(w.app.document().dataModified());
}

TEST(FileMenu, NewIsInTheMenuAndOnTheToolbar) {
  Window w;
  auto* file = w.frame->findChild<QMenu*>("menuFile");
  ASSERT_NE(file, nullptr);
  // Actions are named "cmd" followed by the command id, so New is first both in the menu and on
  // the toolbar.
  EXPECT_EQ(file->actions().value(0)->objectName(), QStringLiteral("cmd%1").arg(kNew));
  EXPECT_EQ(w.frame->toolbar()->actions().value(0)->objectName(), QStringLiteral("cmd%1").arg(kNew));
  EXPECT_FALSE(w.frame->toolbar()->actions().value(0)->icon().isNull());
  EXPECT_TRUE(w.Cmd(kNew)->isEnabled());
}

TEST(SaveAsInTheWindow, TheTitleAndCtrlSFollowTheNewFile) {
  Window w;
  w.app.EditCurrentMember([](MemberRecord& m) { m.floor = 2; });
  const std::string first = w.dir.file("first.KVRA");
  w.ui.saveFiles.push_back(first);
  w.Cmd(kSaveAs)->trigger();
  // The title becomes "Korvane - " followed by the file's full path.
  EXPECT_EQ(w.Title().toStdString(), "Korvane - " + first);
  w.app.EditCurrentMember([](MemberRecord& m) { m.floor = 4; });
  w.frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.frame.get()));
  // Ctrl+S saves to the file chosen by Save As. saveDialogs staying 1 shows that no second chooser
  // came up.
  QTest::keyClick(w.frame.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(w.ui.saveDialogs, 1);
  // The byte at this offset in the saved file must hold 4, the value from the second edit.
  EXPECT_EQ(test::ReadBytes(first)[3000 + 117], 4);
}

TEST(RecentFiles, AFileNamedRelativelyAtStartUpIsListedOnce) {
  test::TempDir here;
  const std::string path = here.file("rel.KVRA");
  WriteDataFile(path, {"甲"});
  const std::string relative =
      std::filesystem::relative(path, std::filesystem::current_path()).string();
  // Makes sure the relative form really differs, so the case is actually exercised.
  ASSERT_NE(relative, path);
  Window w(relative);
  // The relative name is made absolute at start-up.
  EXPECT_EQ(w.app.document().currentPath(), path);
  Open(w, path);
  // Reopening the same file by its absolute path adds no second entry.
  EXPECT_EQ(w.RecentTexts(), QStringList({QString::fromStdString(path), "清除最近文件"}));
}

TEST(PrintToFile, OffersTheProjectsNameInItsFolder) {
  Window w;
  const std::string path = w.dir.file("楼栋A.KVRA");
  WriteDataFile(path, {"甲"});
  Open(w, path);
  const QString expected = QString::fromStdString(w.dir.file("楼栋A.pdf"));
  EXPECT_EQ(PrintFileName(w.app), expected);
  QPrinter printer;
  QPrintDialog dialog(&printer, w.frame.get());
  // The test then finds the dialog's file box by the object name "filename" and expects the
  // proposed name in it.
  ProposePrintFileName(dialog, PrintFileName(w.app));
  dialog.show();
  QApplication::processEvents();
  auto* box = dialog.findChild<QLineEdit*>("filename");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), expected);
  dialog.reject();
}

TEST(ReportFile, OffersProjectAndFormatNameInTheProjectsFolder) {
  Window w;
  const std::string path = w.dir.file("综合楼.KVRA");
  WriteDataFile(path, {"甲"});
  Open(w, path);
  ReportSelectDialog dialog(w.app, w.frame.get());
  dialog.show();
  const QString format = dialog.combo()->currentText();
  ASSERT_FALSE(format.isEmpty());
  // The scripted port records the save options and then cancels the chooser.
  Click(&dialog, "1");  // the chooser is cancelled by the scripted port
  const std::string offered = w.ui.lastSaveOptions.initialPath;
  // rfind with position 0 returning 0 means the offered path starts with the project's name plus
  // "-".
  EXPECT_EQ(offered.rfind(w.dir.file("综合楼-"), 0), 0u) << offered;
  const std::string extension = "." + w.ui.lastSaveOptions.defaultExtension;
  EXPECT_EQ(offered.substr(offered.size() - extension.size()), extension) << offered;
  // The format's name, with characters a file name cannot hold replaced.
  QString expectedName = format;
  // Each of the nine characters is replaced by "_" before the name is searched for in the offered
  // path.
  for (QChar c : QStringLiteral("/\\:*?\"<>|")) expectedName.replace(c, QLatin1Char('_'));
  EXPECT_NE(QString::fromStdString(offered).indexOf(expectedName), -1) << offered;
}

}  // namespace
}  // namespace korvane
