// 生成报告 and dialog 136 in the real main window: the remembered format, the output file with
// its extension, the checks' messages and the written document.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "app/command_ids.h"
#include "app/report_commands.h"
#include "records/gbk_text.h"
#include "report/zip_package.h"
#include "ui/report_select_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::OnNextModal;

void ChooseAndConfirm(int format) {
  OnNextModal([format](QWidget* modal) {
    auto* combo = modal->findChild<QComboBox*>("1070");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(format);
    modal->findChild<QPushButton*>("1")->click();
  });
}

TEST(ReportCommand, WritesTheChosenFormatWithItsExtensionAndOpensIt) {
  test::Window w;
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
  EXPECT_EQ(test::ReadBytes(w.dataDir + "myReportSel.txt"), (std::vector<char>{'2'}));
}

TEST(ReportCommand, DialogStartsWithTheRememberedFormatAndCancelKeepsTheNewChoice) {
  test::Window w;
  test::WriteBytes(w.dataDir + "myReportSel.txt", std::vector<char>{'3', '3'});
  ReportSelectDialog dialog(w.app, w.frame.get());
  EXPECT_EQ(dialog.objectName(), "dlg136");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("生成报告"));
  EXPECT_EQ(dialog.combo()->count(), 41);
  EXPECT_EQ(dialog.combo()->currentText(), QStringLiteral("客户格式33"));
  dialog.combo()->setCurrentIndex(8);
  dialog.findChild<QPushButton*>("2")->click();
  EXPECT_EQ(test::ReadBytes(w.dataDir + "myReportSel.txt"), (std::vector<char>{'8'}));
  EXPECT_EQ(w.app.settings().reportFormat, 8);
}

TEST(ReportCommand, ASpreadsheetFormatAsksForAnXlsxFile) {
  test::Window w;
  test::WriteBytes(w.dataDir + "myReportSel.txt", std::vector<char>{'3', '3'});
  w.ui.saveFiles.push_back(w.dir.file("b.XLSX"));
  ReportSelectDialog dialog(w.app, w.frame.get());
  dialog.Confirm();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.outputPath(), w.dir.file("b.XLSX"));
  w.ui.saveFiles.push_back(std::nullopt);
  ReportSelectDialog again(w.app, w.frame.get());
  again.Confirm();
  EXPECT_EQ(again.result(), QDialog::Rejected);
  EXPECT_EQ(w.ui.saveDialogs, 2);
}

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
  ASSERT_EQ(w.app.document().members().GetSize(), 3);
  w.app.SetTicked(0, true);
  w.app.SetTicked(2, true);
  const std::string fault = "构件“无规程柱”的规程文件 Info/辽宁规程.CALC 损坏";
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
  auto package = ZipPackage::Read(w.dir.file("yes.docx"));
  ASSERT_TRUE(package.ok());
  const std::string* document = package->Find("word/document.xml");
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->find("无规程柱"), std::string::npos);
}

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
