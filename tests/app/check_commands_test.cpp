// 检查 and the question before 打印, 打印预览 and 生成报告, in the real main window (offscreen)
// with the scripted UI port.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QPrintPreviewDialog>

#include "ui/dialogs/print_preview_dialog.h"
#include <QPrinter>
#include <QTreeWidget>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/check_commands.h"
#include "app/print_commands.h"
#include "app/report_commands.h"
#include "records/gbk_text.h"
#include "ui/dialogs/findings_dialog.h"
#include "window_fixture.h"

namespace korvane {
namespace {

using test::TempDir;
using test::Window;

std::string DemoFile(const TempDir& dir) {
  std::string path = dir.file("演示.KVRA");
  std::string command = std::string(KORVANE_BIN_DIR) + "/korvane-cli demo '" + path + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

// The demonstration's fourth member is a slab of five areas (a warning); the second has
// no fault of its data.
constexpr int kSlab = 3;
constexpr int kSound = 1;

FindingsDialog* OpenList(const Window& w) {
  return w.frame->findChild<FindingsDialog*>(QStringLiteral("dlg171"));
}

bool PrintToPdf(Window& w, const std::string& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, w.app.printConfig());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  return PrintTo(w.app, printer);
}

TEST(CheckCommands, QuestionBeforePrintingDecidesWhetherItPrints) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(kSlab, true);
  struct Case {
    const char* pdf;
    int choice;  // 0 查看, 1 继续, 2 取消, -1 closed
    bool printed;
    bool listShown;
  } cases[] = {{"cancel.pdf", 2, false, false},
               {"closed.pdf", -1, false, false},
               {"go.pdf", 1, true, false},
               {"view.pdf", 0, false, true}};
  for (const Case& c : cases) {
    const std::size_t before = w.ui.messages.size();
    w.ui.choices.push_back(c.choice);
    EXPECT_EQ(PrintToPdf(w, files.file(c.pdf)), c.printed) << c.pdf;
    EXPECT_EQ(std::filesystem::exists(files.file(c.pdf)), c.printed) << c.pdf;
    ASSERT_EQ(w.ui.messages.size(), before + 1) << c.pdf;
    EXPECT_EQ(w.ui.messages.back().text, "发现1个问题");
    EXPECT_EQ(w.ui.choiceButtons, (std::vector<std::string>{"查看", "继续", "取消"}));
    FindingsDialog* list = OpenList(w);
    EXPECT_EQ(list != nullptr && list->isVisible(), c.listShown) << c.pdf;
  }
  // 查看 showed the members that were to be printed, with the slab's finding.
  FindingsDialog* list = OpenList(w);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->list()->topLevelItemCount(), static_cast<int>(list->findings().size()));
  bool areas = false;
  for (const Finding& f : list->findings()) {
    EXPECT_EQ(f.member, kSlab);
    areas = areas || f.rule == rule::kAreas;
  }
  EXPECT_TRUE(areas);
}

TEST(CheckCommands, ReportAsksBeforeWriting) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(kSlab, true);
  for (int choice : {2, 1}) {
    const std::string out = files.file(choice == 1 ? "go" : "cancel");
    w.ui.saveFiles.push_back(out);
    w.ui.choices.push_back(choice);
    test::OnNextModal([](QWidget* modal) {
      modal->findChild<QComboBox*>("1070")->setCurrentIndex(2);
      modal->findChild<QPushButton*>("1")->click();
    });
    std::vector<std::string> opened;
    RunReportCommand(w.app, w.frame.get(), [&](const std::string& p) { opened.push_back(p); });
    EXPECT_EQ(opened.size(), choice == 1 ? 1u : 0u);
    EXPECT_EQ(std::filesystem::exists(out + ".docx"), choice == 1);
    EXPECT_EQ(w.ui.messages.back().text, "发现1个问题");
  }
}

TEST(CheckCommands, PreviewAsksTheSameQuestion) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(kSlab, true);
  QPrinter printer(QPrinter::HighResolution);
  w.ui.choices.push_back(2);
  EXPECT_EQ(MakePrintPreview(w.app, printer, w.frame.get()), nullptr);
  w.ui.choices.push_back(1);
  EXPECT_NE(MakePrintPreview(w.app, printer, w.frame.get()), nullptr);
  EXPECT_EQ(w.ui.messages.size(), 2u);
}

TEST(CheckCommands, NoQuestionWithoutProblemsOrWithTheSettingOff) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(kSound, true);
  EXPECT_TRUE(PrintToPdf(w, files.file("sound.pdf")));
  EXPECT_TRUE(w.ui.messages.empty());

  // 输出前检查 switched off in the 工具 menu: the slab prints without a question.
  QAction* prompt = w.Cmd(kCheckPromptCommand);
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->isChecked());
  prompt->trigger();
  EXPECT_EQ(w.app.settings().checkPromptOff, 1);
  w.app.SetTicked(kSlab, true);
  w.ui.choices.push_back(2);  // would cancel, were it asked
  EXPECT_TRUE(PrintToPdf(w, files.file("slab.pdf")));
  EXPECT_TRUE(w.ui.messages.empty());
  // Switched on again, the question is back.
  prompt->trigger();
  EXPECT_EQ(w.app.settings().checkPromptOff, 0);
  EXPECT_FALSE(PrintToPdf(w, files.file("slab2.pdf")));
  EXPECT_EQ(w.ui.messages.size(), 1u);
}

TEST(CheckCommands, ListFollowsEditsAndLeadsToTheField) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(kSound, true);
  w.app.SetTicked(kSlab, true);
  QAction* check = w.Cmd(kCheckCommand);
  ASSERT_NE(check, nullptr);
  check->trigger();
  FindingsDialog* list = OpenList(w);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  auto rules = [&] {
    std::vector<std::pair<int, std::string>> found;
    for (const Finding& f : list->findings()) {
      if (f.rule != rule::kBelowGrade && f.rule != rule::kOutOfRange) found.emplace_back(*f.member, f.rule);
    }
    return found;
  };
  EXPECT_EQ(rules(), (std::vector<std::pair<int, std::string>>{{kSlab, "areas"}}));

  // The instrument number of the sound member is cleared: the list says so at once.
  w.app.EditMember(kSound, [](MemberRecord& m) { std::memset(m.instrumentNo, 0, sizeof m.instrumentNo); });
  EXPECT_EQ(rules(), (std::vector<std::pair<int, std::string>>{{kSound, "instrument"}, {kSlab, "areas"}}));

  // A double-click on it makes the member current and puts the focus in 仪器编号.
  QTreeWidgetItem* item = nullptr;
  for (int r = 0; r < list->list()->topLevelItemCount(); ++r) {
    // The list names the rule in Chinese; its id stays in the findings.
    if (list->list()->topLevelItem(r)->text(2) == QStringLiteral("仪器信息")) item = list->list()->topLevelItem(r);
  }
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->text(1), QString::fromStdString(FieldUtf8(w.app.document().members().ElementAt(kSound).name)));
  EXPECT_EQ(item->text(0), QStringLiteral("警告"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  const QRect cell = list->list()->visualItemRect(item);
  ASSERT_FALSE(cell.isEmpty());
  int doubleClicks = 0;
  QObject::connect(list->list(), &QTreeWidget::itemDoubleClicked, [&] { ++doubleClicks; });
  QTest::mouseClick(list->list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  QTest::mouseDClick(list->list()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(doubleClicks, 1);
  QApplication::processEvents();
  EXPECT_EQ(w.app.document().currentMember(), kSound);
  QWidget* field = w.frame->findChild<QWidget*>(QStringLiteral("1019"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), field);

  // Mended, the finding goes; unticking the slab takes its finding away too.
  w.app.EditMember(kSound, [](MemberRecord& m) { std::strcpy(m.instrumentNo, "HT-9"); });
  w.app.SetTicked(kSlab, false);
  EXPECT_TRUE(rules().empty());
}

}  // namespace
}  // namespace korvane
