// The project, people and password dialogs: through their commands on a real main window,
// with the files they write read back from disk.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <cstring>
#include <filesystem>

#include "app/dialog_commands.h"
#include "datafile/member_file.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "settings/password.h"
#include "settings/people_edit.h"
#include "settings/people_file.h"
#include "settings/print_config_file.h"
#include "settings/settings_file.h"
#include "ui/dialogs/people_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using namespace cmd;
using test::OnNextModal;
using test::Window;

using test::Child;
using test::Click;
// Sets the whole text of the named line edit in one call, without sending key events.
void Type(QWidget* dialog, const char* name, const QString& text) { Child<QLineEdit>(dialog, name)->setText(text); }

// Builds the dialog named by its object name through MakeDialogByName and shows it without running
// it modally. A test can then click its buttons and still inspect it while it stays open. The
// caller owns it through the unique_ptr. A null result is recorded as a failure that names the
// dialog, and is returned as null.
std::unique_ptr<QDialog> Open(Window& w, const char* name) {
  std::unique_ptr<QDialog> dialog(MakeDialogByName(*w.frame, w.app, QString::fromLatin1(name)));
  EXPECT_NE(dialog, nullptr) << name;
  if (dialog) dialog->show();
  return dialog;
}

// ---- 工程信息 ------------------------------------------------------------------------------

TEST(ProjectInfoDialog, ANewProjectStartsFromTheDefaultsAndConfirmStoresThemInDocumentAndFile) {
  Window w;  // a new project: no file, no project information yet
  (void)SetFieldUtf8(w.app.printConfig().projectDefaults.projectName, "上次的工程");
  // Clearing the modified flag here lets the later dataModified check show that confirming the
  // dialog set it.
  w.app.document().SetModified(false);
  OnNextModal([](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg105");
    EXPECT_EQ(Child<QLineEdit>(d, "1052")->text(), "上次的工程");
    // An empty 委托日期 shows today.
    EXPECT_EQ(Child<QDateEdit>(d, "1063")->date(), QDate::currentDate());
    Type(d, "1053", "人民路1号");
    Child<QComboBox>(d, "1065")->setCurrentText("框架");
    // The chosen date is stored in the document as the text "2024年03月05日", with month and day
    // padded to two digits.
    Child<QDateEdit>(d, "1063")->setDate(QDate(2024, 3, 5));
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kProjectInfo));
  const ProjectInfo& doc = w.app.document().project();
  EXPECT_EQ(FieldUtf8(doc.projectName), "上次的工程");
  EXPECT_EQ(FieldUtf8(doc.projectAddress), "人民路1号");
  EXPECT_EQ(FieldUtf8(doc.structureType), "框架");
  EXPECT_EQ(FieldUtf8(doc.commissionDate), "2024年03月05日");
  EXPECT_TRUE(w.app.document().dataModified());
  // Confirming also writes the defaults to prtcfg.cfg, and the test reads that file back from
  // disk.
  PrintConfig saved = LoadPrintConfig(w.dataDir + "prtcfg.cfg");
  EXPECT_EQ(FieldUtf8(saved.projectDefaults.projectAddress), "人民路1号");
}

// The file is 1000 bytes long. Only the first 200 bytes of a ProjectInfo are placed at offset 800,
// so the import button "1049" fills the name and the designer, while the humidity field, which
// lies past the end of the file, comes back empty. Button "2" then cancels. printConfig stays
// byte-for-byte as before, the document is not marked modified and its project name stays empty.
TEST(ProjectInfoDialog, ImportFromAShortFileThenCancelChangesNothing) {
  Window w;
  std::vector<char> bytes(800 + 200, 0);
  ProjectInfo info{};
  (void)SetFieldUtf8(info.projectName, "导入的工程");
  (void)SetFieldUtf8(info.designer, "设计院");
  (void)SetFieldUtf8(info.humidity, "55");  // past the end of the short file
  std::memcpy(bytes.data() + 800, &info, 200);
  const std::string path = w.dir.file("short.KVRA");
  test::WriteBytes(path, bytes);
  const PrintConfig before = w.app.printConfig();
  w.ui.openFiles.push_back(path);
  w.app.document().SetModified(false);
  OnNextModal([](QWidget* d) {
    Click(d, "1049");
    EXPECT_EQ(Child<QLineEdit>(d, "1052")->text(), "导入的工程");
    EXPECT_EQ(Child<QLineEdit>(d, "1054")->text(), "设计院");
    EXPECT_EQ(Child<QLineEdit>(d, "1066")->text(), "");
    Click(d, "2");
  });
  ASSERT_TRUE(w.frame->RunCommand(kProjectInfo));
  // memcmp compares the whole struct, padding bytes included, against the copy taken before the
  // dialog opened.
  EXPECT_EQ(std::memcmp(&before, &w.app.printConfig(), sizeof before), 0);
  EXPECT_FALSE(w.app.document().dataModified());
  EXPECT_EQ(FieldUtf8(w.app.document().project().projectName), "");
}

// A directory named prtcfg.cfg makes writing that file fail. Confirming then shows a message and
// leaves the dialog open with the typed "新工程". The projectName in printConfig's defaults stays
// empty.
TEST(ProjectInfoDialog, AFailedWriteShowsTheReasonAndKeepsTheValues) {
  Window w;
  std::filesystem::remove(w.dataDir + "prtcfg.cfg");
  std::filesystem::create_directories(w.dataDir + "prtcfg.cfg");  // cannot be written as a file
  auto d = Open(w, "dlg105");
  Type(d.get(), "1052", "新工程");
  Click(d.get(), "1");
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(Child<QLineEdit>(d.get(), "1052")->text(), "新工程");
  EXPECT_EQ(FieldUtf8(w.app.printConfig().projectDefaults.projectName), "");
}

// The limits count bytes, not characters. Twenty-five digits typed into "1050" stop at 19. In
// "1066" only the first of two presses of "湿" is taken, because a second Chinese character would
// go past 3 bytes.
TEST(ProjectInfoDialog, TextsStopAtTheirByteLimits) {
  Window w;
  auto d = Open(w, "dlg105");
  auto* report = Child<QLineEdit>(d.get(), "1050");  // 19 bytes
  report->setFocus();
  QTest::keyClicks(report, QString(25, QLatin1Char('9')));
  EXPECT_EQ(report->text().size(), 19);
  auto* humidity = Child<QLineEdit>(d.get(), "1066");  // 3 bytes: one Chinese character fits
  humidity->setFocus();
  for (int i = 0; i < 2; ++i) {
    // The key event carries the character only as its text, with Key_unknown, which is how input
    // with no key code reaches the field.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("湿"));
    QApplication::sendEvent(humidity, &key);
  }
  EXPECT_EQ(humidity->text(), "湿");
}

// ---- 人员信息 / 添加人员 -------------------------------------------------------------------

// Adds a person through 添加 of the open people dialog; with a picture when one is given.
void AddThroughDialog(Window& w, QWidget* people, const QString& name, const QString& number,
                      const std::string& picture = {}) {
  // The picture path is queued for the open chooser before the add dialog's import button "1367"
  // asks for a file.
  if (!picture.empty()) w.ui.openFiles.push_back(picture);
  // The handler is registered before button "4" is clicked, so it answers the add dialog that the
  // click opens.
  OnNextModal([name, number, picture](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg155");
    Type(d, "1354", name);
    Type(d, "1355", number);
    if (!picture.empty()) Click(d, "1367");
    Click(d, "1");
  });
  Click(people, "4");
}

// Returns the texts of one column, top row first. Each row must have an item in that column.
QStringList Column(QTableWidget* list, int column) {
  QStringList texts;
  for (int r = 0; r < list->rowCount(); ++r) texts << list->item(r, column)->text();
  return texts;
}

// Three people are added to the people list. It shows the newest first, and column 2 reads "有"
// only for "张三", who was given a picture. That picture is saved as Image/张三.bmp in the data
// folder. Ticking row 0, "王五" with number A1, and pressing "5" removes both A1 entries. Only "李四"
// is left in the list and in people.info.
TEST(PeopleDialog, NewestFirstWithSignaturesAndRemovalByNumber) {
  Window w;
  const std::string picture = w.dir.file("sig.png");
  QImage image(60, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  ASSERT_TRUE(image.save(QString::fromStdString(picture)));

  auto d = Open(w, "dlg154");
  auto* list = static_cast<PeopleDialog*>(d.get())->list();
  AddThroughDialog(w, d.get(), "张三", "A1", picture);
  AddThroughDialog(w, d.get(), "李四", "B2");
  AddThroughDialog(w, d.get(), "王五", "A1");
  EXPECT_EQ(Column(list, 0), QStringList({"王五", "李四", "张三"}));
  EXPECT_EQ(Column(list, 2), QStringList({"无", "无", "有"}));
  EXPECT_TRUE(std::filesystem::exists(w.dataDir + "Image/张三.bmp"));
  EXPECT_FALSE(QImage(QString::fromStdString(w.dataDir + "Image/张三.bmp")).isNull());
  EXPECT_EQ(LoadPeople(w.dataDir + "people.info").size(), 3u);
  EXPECT_EQ(Child<QComboBox>(d.get(), "1364")->count(), 3);

  // Ticking the newest row removes everyone with its number.
  list->item(0, 0)->setCheckState(Qt::Checked);
  Click(d.get(), "5");
  EXPECT_EQ(Column(list, 0), QStringList({"李四"}));
  ASSERT_EQ(LoadPeople(w.dataDir + "people.info").size(), 1u);
  // Nothing ticked: nobody removed, the role boxes are emptied all the same.
  Child<QComboBox>(d.get(), "1365")->setEditText("李四");
  // Even with no row ticked, pressing "5" clears the role box "1365" that was just filled.
  Click(d.get(), "5");
  EXPECT_EQ(list->rowCount(), 1);
  EXPECT_EQ(Child<QComboBox>(d.get(), "1365")->currentText(), "");
}

// Opening the data file makes its staff names the print copy. The reviewer is set to "张" in GBK
// bytes, and that name appears in box "1367". Confirming stores "赵六" as tester 1 both in
// printConfig and in the document. Radio "1382" switches the signature kind from 2 to 1. Signature
// 1 is turned on with role 3, while role 0 is kept. Only the kind reaches prtcfg.cfg, and the data
// file changes only at 保存.
TEST(PeopleDialog, ConfirmStoresRolesAndSignaturesAndLeavesTheProjectUnsaved) {
  Window w;
  const std::string path = w.dir.file("doc.KVRA");
  test::WriteDataFile(path, {"m0"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();  // the file's personnel names become the print copy
  w.app.printConfig().signatureKind = 2;
  SetFieldGbk(w.app.printConfig().staffCopy[kReviewer], "\xd5\xc5");  // 张
  OnNextModal([](QWidget* d) {
    EXPECT_TRUE(Child<QRadioButton>(d, "1383")->isChecked());
    EXPECT_EQ(Child<QComboBox>(d, "1367")->currentText(), "张");
    Child<QComboBox>(d, "1364")->setEditText("赵六");
    Click(d, "1382");
    Click(d, "1351");
    EXPECT_TRUE(Child<QAbstractButton>(d, "1351")->isChecked());
    Child<QComboBox>(d, "1371")->setCurrentIndex(3);
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kStaff));
  const PrintConfig& config = w.app.printConfig();
  EXPECT_EQ(FieldUtf8(config.staffCopy[kTester1]), "赵六");
  EXPECT_EQ(FieldUtf8(w.app.document().staff().slot[kTester1]), "赵六");
  EXPECT_EQ(config.signatureKind, 1);
  EXPECT_EQ(config.signatureOn[1], 1);
  EXPECT_EQ(config.signatureRole[1], 3);
  EXPECT_EQ(config.signatureRole[0], 0);  // as it was: entry 0 selected at opening
  EXPECT_EQ(LoadPrintConfig(w.dataDir + "prtcfg.cfg").signatureKind, 1);
  // The project is changed, not written: "*" in the title, the file as it was until 保存.
  EXPECT_TRUE(w.frame->isWindowModified());
  // The data file on disk still has tester 1 empty, because the dialog changed only the document
  // in memory.
  EXPECT_EQ(FieldUtf8(ReadMemberFileContent(path)->staff.slot[kTester1]), "");
  // Undo takes tester 1 back to empty. Redo restores "赵六" so that the following 保存 writes it.
  w.Cmd(kUndo)->trigger();
  EXPECT_EQ(FieldUtf8(w.app.document().staff().slot[kTester1]), "");
  w.Cmd(kRedo)->trigger();
  w.Cmd(kSave)->trigger();
  EXPECT_EQ(FieldUtf8(ReadMemberFileContent(path)->staff.slot[kTester1]), "赵六");
}

// A person added through 添加 is written to people.info at once, so pressing 取消 afterwards still
// leaves one person stored. 取消 does not copy "孙七" into printConfig's staff copy.
TEST(PeopleDialog, CancelAfterAddKeepsThePersonAndWritesNoProject) {
  Window w;
  const std::string path = w.dir.file("doc.KVRA");
  test::WriteDataFile(path, {"m0"});
  w.ui.openFiles.push_back(path);
  w.Cmd(kOpen)->trigger();
  w.app.EditMember(0, [](MemberRecord& m) { m.floor = 3; });
  OnNextModal([&w](QWidget* d) {
    AddThroughDialog(w, d, "孙七", "C3");
    Child<QComboBox>(d, "1364")->setEditText("孙七");
    Click(d, "2");
  });
  // The file's bytes are taken after the member edit and before the command. Comparing them
  // afterwards shows that the dialog wrote nothing to the project's file.
  const auto onDisk = test::ReadBytes(path);
  ASSERT_TRUE(w.frame->RunCommand(kStaff));
  EXPECT_EQ(LoadPeople(w.dataDir + "people.info").size(), 1u);
  EXPECT_EQ(FieldUtf8(w.app.printConfig().staffCopy[kTester1]), "");
  // 取消 leaves the other edit of the window unsaved and the project's file untouched.
  EXPECT_TRUE(w.app.document().dataModified());
  EXPECT_EQ(test::ReadBytes(path), onDisk);
}

// Import "1367" checks the name before asking for a picture. An empty name gives "姓名不能为空" with the
// caption "Korvane". The name "a..b" is also refused. Neither attempt opens the file chooser or
// creates the Image folder.
TEST(AddPersonDialog, ImportNeedsAPlainName) {
  Window w;
  auto d = Open(w, "dlg155");
  Click(d.get(), "1367");
  ASSERT_FALSE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.messages.back().text, "姓名不能为空");
  EXPECT_EQ(w.ui.messages.back().caption, "Korvane");  // the application's short title
  EXPECT_EQ(w.ui.openDialogs, 0);
  Type(d.get(), "1354", "a..b");
  Click(d.get(), "1367");
  EXPECT_EQ(w.ui.openDialogs, 0);
  EXPECT_FALSE(std::filesystem::exists(w.dataDir + "Image"));
}

// ---- 权限设置 / 修改密码 -------------------------------------------------------------------

// Fills the change dialog and confirms it.
void ChangePassword(QWidget* d, const QString& old, const QString& now, const QString& again) {
  Type(d, "1339", old);
  Type(d, "1340", now);
  Type(d, "1341", again);
  Click(d, "1");
}

// One dialog stays open through every case, and each case is refused with the caption "提示". The
// checks run in this order: the old password, then whether the two new entries match, then whether
// the new one is empty, then a length of at most 18 bytes. A wrong old password clears the old
// field. A mismatch clears the new field. An empty new password simply stays empty.
TEST(PasswordChangeDialog, ChecksInOrderWithTheirMessages) {
  Window w;
  auto d = Open(w, "dlg142");
  struct Case {
    QString old, now, again;
    const char* message;
    bool oldCleared, newCleared;
  } cases[] = {
      {"1234", "a", "b", "原密码错误，请重新输入！", true, false},
      {"4069", "abc", "abd", "新密码输入不一致，请重新输入！", false, true},
      {"4069", "", "", "新密码不能为空，请重新输入！", false, false},
      {"4069", QString(19, 'x'), QString(19, 'x'), "新密码最多18位，请重新输入！", false, false},
      {"4069", QString(8, QChar(0x5bc6)) + "abc", QString(8, QChar(0x5bc6)) + "abc",
       "新密码最多18位，请重新输入！", false, false},  // 8 characters of two bytes and 3: 19
  };
  for (const Case& c : cases) {
    ChangePassword(d.get(), c.old, c.now, c.again);
    ASSERT_FALSE(w.ui.messages.empty());
    EXPECT_EQ(w.ui.messages.back().text, c.message);
    EXPECT_EQ(w.ui.messages.back().caption, "提示");
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Child<QLineEdit>(d.get(), "1339")->text().isEmpty(), c.oldCleared) << c.message;
    EXPECT_EQ(Child<QLineEdit>(d.get(), "1340")->text().isEmpty(), c.newCleared || c.now.isEmpty());
  }
  // After all the refusals the stored password is still "4069", the one the window starts with.
  EXPECT_TRUE(PasswordMatches(w.app.settings().password, "4069"));
  // Eighteen bytes are accepted: stored scrambled in tarn.ini.
  const QString eighteen = QString(7, QChar(0x5bc6)) + "abcd";
  ChangePassword(d.get(), "4069", eighteen, eighteen);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  LoadedSettings saved = LoadSettings(w.dataDir + "tarn.ini");
  // The password saved in tarn.ini matches the new password when checked as typed, and no longer
  // matches "4069".
  EXPECT_TRUE(TypedPasswordMatches(saved.record.password, eighteen.toStdString()));
  EXPECT_FALSE(TypedPasswordMatches(saved.record.password, "4069"));
  EXPECT_TRUE(TypedPasswordMatches(w.app.settings().password, eighteen.toStdString()));
}

// The password dialog "dlg141" opens the change dialog "dlg142" through its button "1340". After
// the change, typing "4069" does not switch teaching mode, and the success message has been shown.
// A second run of the command with "new1" switches teaching mode on.
TEST(PasswordDialog, ChangeFromThePasswordDialogThenTeachingModeWithTheNewPassword) {
  Window w;
  OnNextModal([](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dlg141");
    EXPECT_EQ(d->windowTitle(), "权限设置");
    // This handler is registered inside the outer one because the change dialog opens only while
    // the password dialog is running modally.
    OnNextModal([](QWidget* change) {
      EXPECT_EQ(change->objectName(), "dlg142");
      ChangePassword(change, "4069", "new1", "new1");
    });
    Click(d, "1340");
    // The password dialog stays open; the old password no longer switches.
    EXPECT_TRUE(d->isVisible());
    Type(d, "1338", "4069");
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kToggleTeaching));
  EXPECT_FALSE(w.app.teachingMode());
  bool changedShown = false;
  for (const auto& m : w.ui.messages) changedShown |= m.text == "密码修改成功，请牢记新密码！";
  EXPECT_TRUE(changedShown);
  OnNextModal([](QWidget* d) {
    Type(d, "1338", "new1");
    Click(d, "1");
  });
  ASSERT_TRUE(w.frame->RunCommand(kToggleTeaching));
  EXPECT_TRUE(w.app.teachingMode());
}

}  // namespace
}  // namespace korvane
