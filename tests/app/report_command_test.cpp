// 生成报告 and dialog 136 in the real main window: the remembered format, the output file with
// its extension, the checks' messages and the written document.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "app/report_commands.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "report/zip_package.h"
#include "ui/dialogs/report_select_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::OnNextModal;

// Queues an answer for the next modal dialog. It sets the combo box "1070" to the given format
// index and clicks button "1", so the dialog that RunReportCommand opens is confirmed without a
// user. It has to be called before the command runs, because the handler waits for the modal to
// appear.
void ChooseAndConfirm(int format) {
  OnNextModal([format](QWidget* modal) {
    auto* combo = modal->findChild<QComboBox*>("1070");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(format);
    modal->findChild<QPushButton*>("1")->click();
  });
}

// Format 2 is chosen and the save chooser returns a name without an extension. The command writes
// "报告.docx", passes exactly that path once to the open callback and shows no message. It remembers
// the choice in the settings and also as the single byte '2' in myReportSel.txt.
TEST(ReportCommand, WritesTheChosenFormatWithItsExtensionAndOpensIt) {
  test::Window w;
  // No extension is given here. ".docx" is appended to the name, as the opened path below expects.
  std::string out = w.dir.file("报告");
  w.ui.saveFiles.push_back(out);
  std::vector<std::string> opened;
  ChooseAndConfirm(2);
  RunReportCommand(w.app, w.frame.get(), [&](const std::string& p) { opened.push_back(p); });
  ASSERT_EQ(opened, std::vector<std::string>{out + ".docx"});
  EXPECT_TRUE(ZipPackage::Read(out + ".docx").ok());
  EXPECT_TRUE(w.ui.messages.empty());
  EXPECT_EQ(w.ui.statuses.back(), "\r\n=>生成报告成功。");
  EXPECT_EQ(w.app.settings().reportFormat, 2);
  // The remembered format is stored as its decimal digits with nothing after them, so format 2 is
  // the one byte '2'.
  EXPECT_EQ(test::ReadBytes(w.dataDir + "myReportSel.txt"), (std::vector<char>{'2'}));
}

// The two bytes '3','3' are read as the number 33, so the dialog opens on entry 33 of 41. Choosing
// entry 8 and pressing button "2" writes '8' back to the file and the settings, so the new choice
// is kept even though the dialog was cancelled.
TEST(ReportCommand, DialogStartsWithTheRememberedFormatAndCancelKeepsTheNewChoice) {
  test::Window w;
  test::WriteBytes(w.dataDir + "myReportSel.txt", std::vector<char>{'3', '3'});
  ReportSelectDialog dialog(w.app, w.frame.get());
  EXPECT_EQ(dialog.objectName(), "dlg136");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("生成报告"));
  // There are 41 entries, indices 0 to 40, so the remembered 33 is within range and selects
  // "客户格式33".
  EXPECT_EQ(dialog.combo()->count(), 41);
  EXPECT_EQ(dialog.combo()->currentText(), QStringLiteral("客户格式33"));
  dialog.combo()->setCurrentIndex(8);
  dialog.findChild<QPushButton*>("2")->click();
  EXPECT_EQ(test::ReadBytes(w.dataDir + "myReportSel.txt"), (std::vector<char>{'8'}));
  EXPECT_EQ(w.app.settings().reportFormat, 8);
}

// With format 33 remembered, which this test treats as a spreadsheet format, Confirm asks for the
// output file. The upper-case "b.XLSX" is accepted as given and the dialog is accepted. The second
// dialog gets no file from the chooser and is rejected. Each dialog opened the chooser once, which
// gives the count of 2.
TEST(ReportCommand, ASpreadsheetFormatAsksForAnXlsxFile) {
  test::Window w;
  test::WriteBytes(w.dataDir + "myReportSel.txt", std::vector<char>{'3', '3'});
  w.ui.saveFiles.push_back(w.dir.file("b.XLSX"));
  ReportSelectDialog dialog(w.app, w.frame.get());
  dialog.Confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.outputPath(), w.dir.file("b.XLSX"));
  // An empty answer from the save chooser is what makes the second dialog end as Rejected.
  w.ui.saveFiles.push_back(std::nullopt);
  ReportSelectDialog again(w.app, w.frame.get());
  again.Confirm();
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(w.ui.saveDialogs, 2);
}

// A name typed without the extension is written with it: the question before replacing is
// about that file, not about the name as typed.
TEST(ReportCommand, AnExistingReportIsReplacedOnlyAfterTheQuestionAlsoWithoutItsExtension) {
  // The file typed is "b", but "b.xlsx" already exists, so the question names "b.xlsx". With 否 the
  // dialog shows the chooser again and is rejected, giving one message and two choosers. With 是
  // the same typed name is accepted, and outputPath is the existing path with ".xlsx" appended.
  test::Window w;
  test::WriteBytes(w.dataDir + "myReportSel.txt", std::vector<char>{'3', '3'});
  const std::string existing = w.dir.file("b.xlsx");
  test::WriteBytes(existing, std::vector<char>{'o', 'l', 'd'});
  w.ui.saveFiles = {w.dir.file("b")};  // after 否 the chooser is cancelled
  w.ui.answers = {MsgAnswer::No};
  ReportSelectDialog dialog(w.app, w.frame.get());
  dialog.Confirm();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_EQ(w.ui.messages.size(), 1u);
  EXPECT_EQ(w.ui.messages[0].text, "“b.xlsx” 已存在。\n要替换它吗？");
  // The second chooser is the one shown again after 否, so a single question leads to two save
  // dialogs.
  EXPECT_EQ(w.ui.saveDialogs, 2);

  w.ui.saveFiles = {w.dir.file("b")};
  w.ui.answers = {MsgAnswer::Yes};
  ReportSelectDialog again(w.app, w.frame.get());
  again.Confirm();
  EXPECT_EQ(again.result(), QDialog::Accepted);
  // outputPath equals the lower-case existing path, so the extension appended to "b" is ".xlsx"
  // even though no extension was typed.
  EXPECT_EQ(again.outputPath(), existing);
  EXPECT_EQ(w.ui.messages.size(), 2u);
}

// Format 5 with no member ticked is refused before any file is written. Exactly one information
// message "请选择构件！" appears and r.docx is not created. The open callback fails the test if it is
// ever called.
TEST(ReportCommand, RefusedFormatShowsItsMessageAndWritesNothing) {
  test::Window w;
  w.ui.saveFiles.push_back(w.dir.file("r.docx"));
  ChooseAndConfirm(5);  // nothing ticked
  RunReportCommand(w.app, w.frame.get(), [](const std::string&) { FAIL() << "nothing to open"; });
  ASSERT_EQ(w.ui.messages.size(), 1u);
  EXPECT_EQ(w.ui.messages[0].text, "请选择构件！");
  EXPECT_EQ(w.ui.messages[0].icon, MsgIcon::Information);
  EXPECT_FALSE(std::filesystem::exists(w.dir.file("r.docx")));
}

// Two members are appended and only they are ticked: "KL1" with 10 areas and "1#2FZ101" with 5.
// Column 1 of the "formatFits" list gives each format's verdict. Format 5 requires names of the
// form a#bFcd, which "KL1" breaks. Format 6 requires that all area counts be equal at 5 or 10, but
// here they are 10 and 5. Format 33 allows at most 5 areas per member.
TEST(ReportCommand, DialogListsWhichFormatsTheTickedMembersAllowAndWhyNot) {
  test::Window w;
  Document& doc = w.app.document();
  MemberRecord ten = MakeEmptyMember();
  ASSERT_TRUE(NameNewMemberUtf8(ten, "KL1").ok());
  ten.areaCount = 10;
  MemberRecord five = ten;
  ASSERT_TRUE(NameNewMemberUtf8(five, "1#2FZ101").ok());
  five.areaCount = 5;
  doc.AppendMember(ten);
  doc.AppendMember(five);
  // This is the index of the first appended member. The loop below unticks every member the window
  // started with and ticks the two appended ones.
  int first = doc.members().GetSize() - 2;
  for (int i = 0; i < doc.members().GetSize(); ++i) w.app.SetTicked(i, i >= first);

  ReportSelectDialog dialog(w.app, w.frame.get());
  auto* fits = dialog.findChild<QTreeWidget*>("formatFits");
  ASSERT_NE(fits, nullptr);
  ASSERT_EQ(fits->topLevelItemCount(), 41);
  // Row indices of the list match format indices of the combo box, so row n describes format n.
  auto state = [&](int format) { return fits->topLevelItem(format)->text(1); };
  EXPECT_EQ(state(1), QStringLiteral("可以生成"));
  EXPECT_EQ(state(5), QStringLiteral("不能生成：构件名称“KL1”不符合命名规则 a#bFcd"));
  EXPECT_EQ(state(6), QStringLiteral("不能生成：所选构件的测区数不一致，须同为5个或10个"));
  EXPECT_EQ(state(33), QStringLiteral("不能生成：每个构件最多5个测区，构件“KL1”有10个"));
  EXPECT_EQ(state(34), QStringLiteral("可以生成"));

  // Choosing a format in the box shows its state under it; a row of the list chooses it.
  auto* note = dialog.findChild<QLabel*>("formatFitNote");
  ASSERT_NE(note, nullptr);
  // Combo and list are linked both ways. Setting the combo to 7 updates the note label below it,
  // and selecting row 2 of the list sets the combo to index 2 and updates the note.
  dialog.combo()->setCurrentIndex(7);
  EXPECT_EQ(note->text(), QStringLiteral("所选构件不能生成此格式：所选构件的测区数不一致，须同为5个或10个"));
  fits->setCurrentItem(fits->topLevelItem(2));
  EXPECT_EQ(dialog.combo()->currentIndex(), 2);
  EXPECT_EQ(note->text(), QStringLiteral("所选构件可以生成此格式。"));

  // Only the member of five areas ticked: formats 6 and 7 can be made.
  w.app.SetTicked(first, false);
  // The new dialog reads the ticks again. With only "1#2FZ101" ticked, its name fits a#bFcd, so
  // format 5 can be made. Its single area count of 5 satisfies the equal-count rule of format 6.
  ReportSelectDialog again(w.app, w.frame.get());
  auto* list = again.findChild<QTreeWidget*>("formatFits");
  EXPECT_EQ(list->topLevelItem(6)->text(1), QStringLiteral("可以生成"));
  EXPECT_EQ(list->topLevelItem(5)->text(1), QStringLiteral("可以生成"));
}

// The rules file Info/辽宁规程.CALC is filled with 40 'z' bytes so that it cannot be read. A measured
// copy of member 0 with standard 2 and the name "无规程柱" therefore has no usable rules. The report
// then asks a Yes/No question naming that file. Answering No writes and opens nothing. Answering
// Yes writes yes.docx without that member.
TEST(ReportCommand, ReportedMembersWithoutRulesAreLeftOutWhenTheUserAgrees) {
  test::Window w;
  std::filesystem::create_directories(w.dataDir + "Info");
  test::WriteBytes(w.dataDir + "Info/辽宁规程.CALC", std::vector<char>(40, 'z'));
  MemberRecord first = w.app.document().members().ElementAt(0);
  for (auto& r : first.readings[0]) r = 30;  // measured: its results need the rules
  MemberRecord without = first;
  without.standard = 2;
  ASSERT_TRUE(SetFieldUtf8(without.name, "无规程柱"));
  w.app.document().AppendMember(first);
  w.app.document().AppendMember(without);
  // The three members are the window's starting one plus two appended copies. Index 2 is "无规程柱";
  // index 1, the unchanged copy, stays unticked.
  ASSERT_EQ(w.app.document().members().GetSize(), 3);
  w.app.SetTicked(0, true);
  w.app.SetTicked(2, true);
  const std::string fault = "构件“无规程柱”的规程文件 Info/辽宁规程.CALC 损坏";
  // The No pass runs first, then the Yes pass. Each pass queues its own file name and answer, and
  // checks the newest message.
  for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    const bool yes = answer == MsgAnswer::Yes;
    std::string out = w.dir.file(yes ? "yes" : "no");
    w.ui.saveFiles.push_back(out);
    w.ui.answers.push_back(answer);
    std::vector<std::string> opened;
    ChooseAndConfirm(2);
    RunReportCommand(w.app, w.frame.get(), [&](const std::string& p) { opened.push_back(p); });
    ASSERT_FALSE(w.ui.messages.empty());
    EXPECT_NE(w.ui.messages.back().text.find(fault), std::string::npos) << w.ui.messages.back().text;
    EXPECT_EQ(w.ui.messages.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(opened.size(), yes ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(out + ".docx"), yes);
  }
  // Only the Yes pass wrote a package. Its main part, word/document.xml, must not contain the name
  // of the member that was left out.
  auto package = ZipPackage::Read(w.dir.file("yes.docx"));
  ASSERT_TRUE(package.ok());
  const std::string* document = package->Find("word/document.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->find("无规程柱"), std::string::npos);
}

// The kMakeReport command is enabled and opens the dialog named "dlg136". Pressing button "2"
// there ends the command before any save chooser is shown, so no save dialog is counted.
TEST(ReportCommand, TheMenuCommandOpensDialog136) {
  test::Window w;
  ASSERT_TRUE(w.Cmd(cmd::kMakeReport)->isEnabled());
  bool shown = false;
  OnNextModal([&](QWidget* modal) {
    shown = modal->objectName() == "dlg136";
    modal->findChild<QPushButton*>("2")->click();
  });
  w.Cmd(cmd::kMakeReport)->trigger();
  EXPECT_TRUE(shown);
  EXPECT_EQ(w.ui.saveDialogs, 0);
}

}  // namespace
}  // namespace korvane
