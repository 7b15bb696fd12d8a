// 打印设置, 打印 and 打印预览 in the real main window (offscreen).

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QProgressDialog>
#include <QTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <gtest/gtest.h>

#include "app/print_commands.h"
#include "app/window_fixture.h"
#include "document/document_test_files.h"
#include "model/command_ids.h"
#include "records/gbk_text.h"
#include "settings/print_config_file.h"
#include "settings/print_config_view.h"
#include "settings/print_defaults.h"
#include "ui/dialogs/print_preview_dialog.h"
#include "ui/dialogs/print_setup_dialog.h"

namespace korvane {
namespace {

using test::OnNextModal;
using test::TempDir;
using test::Window;

// Runs the command-line tool's demo subcommand to write a demonstration project into the temporary
// folder, discarding its output. A nonzero exit marks the test failed but does not stop it, and
// the path is returned either way. The path is wrapped in single quotes for the shell so the
// Chinese file name passes as one argument.
std::string DemoFile(const TempDir& dir) {
  std::string path = dir.file("演示.KVRA");
  std::string command = std::string(KORVANE_BIN_DIR) + "/korvane-cli demo '" + path + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  return path;
}

// Pipes the PDF through pdftotext in layout mode and collects its standard output. If popen fails,
// the loop never runs and the result is the empty string, so every later find on it fails.
std::string PdfText(const std::string& pdf) {
  std::string text;
  FILE* pipe = popen(("pdftotext -layout '" + pdf + "' -").c_str(), "r");
  char buf[4096];
  // fread fills the buffer 4096 bytes at a time until it returns 0 at the end of the pipe.
  std::size_t n;
  while (pipe && (n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  if (pipe) pclose(pipe);
  // Removes every whitespace run, so the searches below match however the layout spaced or wrapped
  // a phrase. For example, "构件强度推定值： 25.3 MPa" becomes "构件强度推定值：25.3MPa", which is why the
  // expected lines are built with no spaces.
  return std::regex_replace(text, std::regex("\\s+"), "");
}

TEST(PrintCommands, AvailableInTheMenu) {
  Window w;
  // UpdateCommandUi is called first so that the enabled state is computed before it is read.
  w.frame->UpdateCommandUi();
  for (int id : {cmd::kPrintSetup, cmd::kPrint, cmd::kPrintPreview}) {
    ASSERT_NE(w.Cmd(id), nullptr) << id;
    EXPECT_TRUE(w.Cmd(id)->isEnabled()) << id;
  }
}

// With nothing ticked, the job holds just the current member. Once members are ticked, it holds
// only those, in document order, so 2 comes before 7 although 7 was ticked first, and the current
// member 3 is left out.
TEST(PrintCommands, TickedMembersOrTheCurrentOne) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetCurrentMember(3);
  PrintJob job = JobFromApplication(w.app);
  ASSERT_EQ(job.members.size(), 1u);
  // memcmp over the whole record checks that the job holds a byte-for-byte copy of member 3, not
  // merely one with the same name.
  EXPECT_EQ(std::memcmp(&job.members[0], &w.app.document().members().ElementAt(3), sizeof(MemberRecord)), 0);
  w.app.SetTicked(7, true);
  w.app.SetTicked(2, true);
  job = JobFromApplication(w.app);
  ASSERT_EQ(job.members.size(), 2u);
  EXPECT_STREQ(job.members[0].name, w.app.document().members().ElementAt(2).name);
  EXPECT_STREQ(job.members[1].name, w.app.document().members().ElementAt(7).name);
}

// The open preview window, or nullptr.
PrintPreviewDialog* OpenPreview() {
  // Looks only at visible top-level widgets, so a preview that was hidden by reject counts as
  // closed.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* preview = qobject_cast<PrintPreviewDialog*>(top); preview && preview->isVisible()) return preview;
  }
  return nullptr;
}

// Pixels of the page view that are neither the page's white nor the grey around it.
int InkOf(QWidget* view) {
  // Samples every second row and column, about a quarter of the pixels, and counts those darker
  // than grey value 128. Drawn text gives a positive count, while an undrawn page gives none.
  const QImage image = view->grab().toImage();
  int ink = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) ink += qGray(image.pixel(x, y)) < 128;
  }
  return ink;
}

TEST(PrintCommands, PreviewShowsEveryPage) {
  TempDir files;
  // The expected page count is taken from a composer built with the same printer preparation the
  // command uses, so the test does not hard-code a layout.
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetAllTicked(true);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, w.app.printConfig());
  auto composer = ComposeForPrinter(w.app, printer);
  ASSERT_TRUE(composer.ok());
  const int expected = composer->PageCount();
  // The summary, then every member on pages of its own (one or two each with the header lines).
  int memberPages = 0;
  for (int i = 0; i < w.app.document().members().GetSize(); ++i) {
    const int rows = composer->MemberRowTotal(i);
    // Ceiling division gives a member's page count. For example, 45 rows at 20 rows per page gives
    // (45 + 19) / 20 = 3 pages.
    memberPages += (rows + composer->rowsPerPage() - 1) / composer->rowsPerPage();
  }
  // The 1 is the summary page that precedes the members.
  EXPECT_EQ(expected, 1 + memberPages);

  int shown = -1;
  QString title;
  // RunCommand blocks inside the preview's modal loop, so the checks must run from this callback.
  // The reject at the end is what lets RunCommand return.
  OnNextModal([&](QWidget* modal) {
    auto* preview = qobject_cast<PrintPreviewDialog*>(modal);
    ASSERT_NE(preview, nullptr);
    shown = preview->pageCount();
    // Moving to page 3 and clicking 2306 are only exercised; no result of theirs is checked.
    preview->SetCurrentPage(3);
    test::Click(preview, "2306");  // 放大
    title = modal->windowTitle();
    preview->reject();
  });
  EXPECT_TRUE(w.frame->RunCommand(cmd::kPrintPreview));
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(title, QString::fromUtf8("打印预览"));
}

// A project of many members, all ticked, and the pages their print takes.
struct ManyMembers {
  // files is declared before w, so the folder exists before the window opens the data file and
  // outlives the window's destruction. The window is created in the constructor body, only after
  // WriteDataFile, which is why it is held through a unique_ptr.
  TempDir files;
  std::unique_ptr<Window> w;
  std::vector<MemberRecord> before;
  int pages = 0;
  explicit ManyMembers(int count) {
    const std::string data = files.file("many.KVRA");
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("梁" + std::to_string(i));
    test::WriteDataFile(data, names);
    w = std::make_unique<Window>("\"" + data + "\"");
    EXPECT_EQ(w->app.document().members().GetSize(), count);
    w->app.SetAllTicked(true);
    // Copies the raw records from the members' contiguous storage, so that ExpectUnchanged can
    // compare them byte for byte.
    before.assign(w->app.document().members().data(), w->app.document().members().data() + count);
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, w->app.printConfig());
    auto composer = ComposeForPrinter(w->app, printer);
    EXPECT_TRUE(composer.ok());
    // If composing fails, pages stays 0, and the test's ASSERT_GT on the page count then fails.
    if (composer) pages = composer->PageCount();
  }
  void ExpectUnchanged() const {
    // The modified flag and every record byte must match the snapshot: previewing may neither mark
    // the document dirty nor touch a member.
    EXPECT_FALSE(w->app.document().dataModified());
    ASSERT_EQ(w->app.document().members().GetSize(), static_cast<int>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(0, std::memcmp(&w->app.document().members().ElementAt(static_cast<int>(i)), &before[i],
                               sizeof(MemberRecord))) << i;
    }
  }
};

// A preview of many members opens with every page, draws the page it is moved to, and can be
// opened again and again; the document stays as it was.
TEST(PrintCommands, PreviewOfManyMembersOpensWithEveryPage) {
  ManyMembers m(60);
  // Sixty members can only exceed 60 pages because the summary page is added on top of at least
  // one page per member.
  ASSERT_GT(m.pages, 60);
  // Three rounds check that a rejected preview can be opened again and leaves no visible dialog
  // behind.
  for (int round = 0; round < 3; ++round) {
    int shown = -1, current = -1, firstInk = 0, lastInk = 0;
    OnNextModal([&](QWidget* modal) {
      auto* preview = qobject_cast<PrintPreviewDialog*>(modal);
      ASSERT_NE(preview, nullptr);
      shown = preview->pageCount();
      QWidget* view = test::Child(preview, "2309");
      // Ink is measured before any navigation, so the first page must already be drawn when the
      // dialog opens.
      firstInk = InkOf(view);
      preview->SetCurrentPage(shown - 1);
      test::Click(preview, "2303");  // 下一页
      test::Click(preview, "2303");  // past the last page: stays there
      current = preview->currentPage();
      lastInk = InkOf(view);
      preview->reject();
    });
    EXPECT_TRUE(m.w->frame->RunCommand(cmd::kPrintPreview));
    EXPECT_EQ(shown, m.pages);
    // After two next-page clicks from the last index, currentPage equals the page count, so the
    // second click does not move past the end.
    EXPECT_EQ(current, m.pages);
    EXPECT_GT(firstInk, 0);
    EXPECT_GT(lastInk, 0);
    EXPECT_EQ(OpenPreview(), nullptr);
  }
  m.ExpectUnchanged();
}

// 打印 in the preview asks for the printer (the file beside the project is proposed) and
// prints the previewed members; the preview closes.
TEST(PrintCommands, PrintFromThePreviewPrintsItsMembers) {
  TempDir files;
  // Only member 2 is ticked, so the previewed job is that member alone; member 3's name must then
  // be absent from the output.
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(2, true);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, w.app.printConfig());
  // With PDF output, accepting the printer prompt writes a file instead of going to a device; the
  // file name is left for the code to propose.
  printer.setOutputFormat(QPrinter::PdfFormat);
  auto preview = MakePrintPreview(w.app, printer, w.frame.get());
  ASSERT_NE(preview, nullptr);
  preview->show();
  // Accepts the printer prompt as proposed, so the file checked below is whatever name the code
  // proposed beside the project.
  OnNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
  test::Click(preview.get(), "2301");
  EXPECT_EQ(preview->result(), QDialog::Accepted);
  const std::string pdf = files.file("演示.pdf");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const MemberRecord& m = w.app.document().members().ElementAt(2);
  const std::string text = PdfText(pdf);
  char line[128];
  // %0.1f rounds to one decimal, for example 23.46 becomes "23.5". There are no spaces in the line
  // because PdfText removed them.
  std::snprintf(line, sizeof line, "构件强度推定值：%0.1fMPa", m.estimatedStrength);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_NE(text.find(FieldUtf8(m.name)), std::string::npos);
  EXPECT_EQ(text.find(FieldUtf8(w.app.document().members().ElementAt(3).name)), std::string::npos);
}

TEST(PrintCommands, RefusedConfigurationShowsWhyAndOpensNothing) {
  Window w;
  // A row height of 0 is a configuration the commands refuse.
  w.app.printConfig().rowHeight = 0;
  // Both return at once: a dialog would have kept them waiting.
  w.frame->RunCommand(cmd::kPrintPreview);
  // Both commands run before any check. The message list must then hold exactly one entry per
  // command, and the first must name the refused field under the caption 提示.
  w.frame->RunCommand(cmd::kPrint);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  ASSERT_EQ(w.ui.messages.size(), 2u);
  EXPECT_NE(w.ui.messages[0].text.find("表格行高"), std::string::npos);
  EXPECT_EQ(w.ui.messages[0].caption, "提示");
}

TEST(PrintCommands, PrintingToAPdfPrinter) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  w.app.SetTicked(1, true);
  // landscape = 1 must reach the printer through PreparePrinter, which the orientation check
  // confirms before printing.
  w.app.printConfig().landscape = 1;
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, w.app.printConfig());
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(files.file("printed.pdf")));
  // Called with no parent widget, PrintTo writes the whole file before returning true.
  ASSERT_TRUE(PrintTo(w.app, printer));
  const MemberRecord& m = w.app.document().members().ElementAt(1);
  std::string text = PdfText(files.file("printed.pdf"));
  char line[128];
  std::snprintf(line, sizeof line, "构件强度推定值：%0.1fMPa", m.estimatedStrength);
  EXPECT_NE(text.find(line), std::string::npos) << text;
  EXPECT_NE(text.find(FieldUtf8(m.name)), std::string::npos);
}

// 取消 in the progress dialog of a long print to a PDF file: no file is written, an earlier
// file of the same name keeps its content, the document is as it was.
TEST(PrintCommands, CancellingAPrintToPdfLeavesNoFileAndTheDocumentUnchanged) {
  // Eighty members give enough pages that a cancel at page 5 lands well before the end of the job.
  TempDir files;
  const std::string data = files.file("many.KVRA");
  std::vector<std::string> names;
  for (int i = 1; i <= 80; ++i) names.push_back("梁" + std::to_string(i));
  test::WriteDataFile(data, names);
  Window w("\"" + data + "\"");
  ASSERT_EQ(w.app.document().members().GetSize(), 80);
  w.app.SetAllTicked(true);
  const std::vector<MemberRecord> before(w.app.document().members().data(),
                                         w.app.document().members().data() + 80);
  for (const char* name : {"new.pdf", "old.pdf"}) {
    SCOPED_TRACE(name);
    const std::string pdf = files.file(name);
    if (std::string(name) == "old.pdf") {
      // Writes a sentinel text into old.pdf so the test can tell whether the cancelled print
      // touched that file.
      std::FILE* f = std::fopen(pdf.c_str(), "w");
      std::fputs("earlier", f);
      std::fclose(f);
    }
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, w.app.printConfig());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // 取消 pressed once five pages are drawn.
    QProgressDialog* seen = nullptr;
    int valueAtCancel = -1;
    // A zero-interval timer can fire only while PrintTo lets the event loop run. It finds the
    // progress dialog by its object name workProgress under the frame.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* progress = w.frame->findChild<QProgressDialog*>("workProgress");
      // Waits until the value reaches 5, and seen makes the cancel happen once per round even
      // though the timer keeps firing.
      if (!progress || progress->value() < 5 || seen) return;
      seen = progress;
      valueAtCancel = progress->value();
      progress->cancel();
    });
    poll.start(0);
    EXPECT_FALSE(PrintTo(w.app, printer, w.frame.get()));
    poll.stop();
    ASSERT_NE(seen, nullptr);
    // A value below 80 at the cancel shows the job was stopped partway rather than after its last
    // page.
    EXPECT_LT(valueAtCancel, 80);
    EXPECT_EQ(w.ui.statuses.back(), "已取消打印，没有输出任何页面。");
    if (std::string(name) == "old.pdf") {
      std::ifstream in(pdf);
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content, "earlier");
    } else {
      EXPECT_FALSE(std::filesystem::exists(pdf));
    }
  }
  // Both cancelled rounds must leave the modified flag clear and every record identical to the
  // snapshot taken before printing.
  EXPECT_FALSE(w.app.document().dataModified());
  for (int i = 0; i < 80; ++i) {
    EXPECT_EQ(0, std::memcmp(&w.app.document().members().ElementAt(i), &before[static_cast<std::size_t>(i)],
                             sizeof(MemberRecord)));
  }
  // Without 取消 the same job writes the whole file.
  QPrinter printer(QPrinter::HighResolution);
  // The same printer setup without a cancel shows the cancelled runs left nothing that blocks a
  // later print. Finding 梁80, the last member, shows the whole job was written.
  PreparePrinter(printer, w.app.printConfig());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(files.file("new.pdf")));
  EXPECT_TRUE(PrintTo(w.app, printer, w.frame.get()));
  EXPECT_NE(PdfText(files.file("new.pdf")).find("梁80"), std::string::npos);
}

TEST(PrintCommands, APrinterThatCannotBeOpenedIsReported) {
  TempDir files;
  Window w("\"" + DemoFile(files) + "\"");
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, w.app.printConfig());
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The folder does not exist, so the PDF cannot be opened: PrintTo returns false and adds exactly
  // one message.
  printer.setOutputFileName(QString::fromStdString(files.file("no-such-folder/printed.pdf")));
  const std::size_t before = w.ui.messages.size();
  EXPECT_FALSE(PrintTo(w.app, printer));
  ASSERT_EQ(w.ui.messages.size(), before + 1);
  EXPECT_NE(w.ui.messages.back().text.find("无法开始打印"), std::string::npos);
}

// A member under a standard whose rule file is damaged (the data folder's copy is read
// before the installed one): printing and reporting offer to leave it out.
struct MemberWithoutRules {
  // Member 7 gets standard 2, which the expected Fault text ties to Info/辽宁规程.CALC. That file is
  // then filled with 40 'z' bytes, which make it unusable as a rule file.
  TempDir files;
  Window w;
  std::string name7;
  MemberWithoutRules() : w("\"" + DemoFile(files) + "\"") {
    std::filesystem::create_directories(w.dataDir + "Info");
    test::WriteBytes(w.dataDir + "Info/辽宁规程.CALC", std::vector<char>(40, 'z'));
    w.app.document().members().ElementAt(7).standard = 2;
    name7 = FieldUtf8(w.app.document().members().ElementAt(7).name);
  }
  // Fault is the exact phrase that both the Yes/No question and the nothing-to-print message must
  // contain.
  std::string Fault() const { return "构件“" + name7 + "”的规程文件 Info/辽宁规程.CALC 损坏"; }
};

TEST(PrintCommands, MembersWithoutRulesAreLeftOutWhenTheUserAgrees) {
  MemberWithoutRules m;
  Window& w = m.w;
  w.app.SetTicked(1, true);
  w.app.SetTicked(7, true);
  const std::string name1 = FieldUtf8(w.app.document().members().ElementAt(1).name);
  // No makes PrintTo fail and write no file. Yes prints without member 7. Each case queues its
  // answer before the call, and the next question consumes it.
  struct Case {
    MsgAnswer answer;
    bool printed;
  } cases[] = {{MsgAnswer::No, false}, {MsgAnswer::Yes, true}};
  for (const auto& c : cases) {
    const std::string pdf = m.files.file(c.printed ? "yes.pdf" : "no.pdf");
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, w.app.printConfig());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    w.ui.answers.push_back(c.answer);
    const std::size_t before = w.ui.messages.size();
    EXPECT_EQ(PrintTo(w.app, printer), c.printed);
    ASSERT_EQ(w.ui.messages.size(), before + 1);
    const auto& asked = w.ui.messages.back();
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    // The question names member 7's fault but not member 1, which has usable rules.
    EXPECT_NE(asked.text.find(m.Fault()), std::string::npos) << asked.text;
    EXPECT_EQ(asked.text.find(name1), std::string::npos) << asked.text;
    EXPECT_EQ(std::filesystem::exists(pdf), c.printed);
  }
  const std::string text = PdfText(m.files.file("yes.pdf"));
  EXPECT_NE(text.find(name1), std::string::npos);
  EXPECT_EQ(text.find(m.name7), std::string::npos);

  // The preview asks the same; declined, it opens nothing.
  w.ui.answers.push_back(MsgAnswer::No);
  // The declined answer makes MakePrintPreview return nullptr, so this printer is never prepared
  // or used for a preview.
  QPrinter printer(QPrinter::HighResolution);
  EXPECT_EQ(MakePrintPreview(w.app, printer, w.frame.get()), nullptr);

  // Only the member without rules chosen: nothing to print, and said so.
  w.app.SetTicked(1, false);
  // With only member 7 ticked, there is nothing left to print: PrintTo shows an Ok-only message
  // and returns false without asking a question.
  const std::size_t before = w.ui.messages.size();
  EXPECT_FALSE(PrintTo(w.app, printer));
  ASSERT_EQ(w.ui.messages.size(), before + 1);
  EXPECT_EQ(w.ui.messages.back().buttons, MsgButtons::Ok);
  EXPECT_NE(w.ui.messages.back().text.find(m.Fault()), std::string::npos);
  EXPECT_NE(w.ui.messages.back().text.find("所选构件都没有可用的规程文件"), std::string::npos);
}

TEST(PrintCommands, AnotherMembersMissingRulesAreNoObstacle) {
  MemberWithoutRules m;
  // Member 2 keeps its own standard, so the damaged file is never read for it: no question, no
  // message, and the print succeeds.
  m.w.app.SetTicked(2, true);
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, m.w.app.printConfig());
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(m.files.file("two.pdf")));
  EXPECT_TRUE(PrintTo(m.w.app, printer));
  EXPECT_TRUE(m.w.ui.messages.empty());
}

// The dialog over the application's record, as the command opens it.
struct SetupDialog {
  // path is declared before dialog, so it is initialized first and is already valid when passed to
  // the dialog's constructor. The dialog works on the application's record itself, as later tests
  // show by reading c after each action. show() is non-modal, so the test can drive the dialog
  // directly.
  explicit SetupDialog(Window& w)
      : path(w.dataDir + "prtcfg.cfg"), dialog(w.app.printConfig(), path, w.frame.get()) {
    dialog.show();
  }
  template <class T>
  T* On(int page, int id) {
    return dialog.page(page)->findChild<T*>(QString::number(id));
  }
  void Click(int page, int id) { On<QPushButton>(page, id)->click(); }
  std::string path;
  PrintSetupDialog dialog;
};

TEST(PrintSetup, SpinArrowsSitBesideTheirFields) {
  Window w;
  SetupDialog s(w);
  s.dialog.resize(900, 600);
  // Each entry pairs a line edit with the spin control whose arrows belong beside it on the same
  // page.
  struct Pair { int page, field, spin; };
  // 表格行高, 上, 下, 左, 右, 装订线 on the first page; 起始页码, 页眉高度, 页脚高度 on the second.
  const Pair pairs[] = {{0, 1368, 1382}, {0, 1354, 1377}, {0, 1356, 1378}, {0, 1358, 1379},
                        {0, 1359, 1380}, {0, 1362, 1381}, {1, 1355, 1377}, {1, 1356, 1378},
                        {1, 1357, 1379}};
  for (const Pair& p : pairs) {
    auto* tabs = s.dialog.findChild<QTabWidget*>("1349");
    tabs->setCurrentIndex(p.page);
    // Processing events after switching tabs lets the page lay out before positions are read.
    QApplication::processEvents();
    QWidget* field = s.On<QLineEdit>(p.page, p.field);
    QWidget* spin = s.On<QWidget>(p.page, p.spin);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(spin, nullptr);
    const QToolButton* up = spin->findChild<QToolButton*>("up");
    // Both points are mapped to dialog coordinates because the field and the arrow have different
    // parents. The arrow may start at the field's right edge or up to 10 pixels past it.
    const int fieldRight = field->mapTo(&s.dialog, QPoint(field->width(), 0)).x();
    const int arrowLeft = up->mapTo(&s.dialog, QPoint(0, 0)).x();
    EXPECT_GE(arrowLeft, fieldRight) << p.field;
    EXPECT_LE(arrowLeft - fieldRight, 10) << p.field;
  }
}

TEST(PrintSetup, PagesShowTheRecordAndOkSavesWhatWasTyped) {
  Window w;
  PrintConfig& c = w.app.printConfig();
  SetupDialog s(w);
  EXPECT_EQ(s.dialog.objectName(), "dlg145");
  auto* tabs = s.dialog.findChild<QTabWidget*>("1349");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(2), QString::fromUtf8("表头信息"));
  EXPECT_EQ(s.dialog.page(0)->objectName(), "dlg146");
  EXPECT_EQ(s.On<QLineEdit>(0, 1368)->text(), "8");
  EXPECT_EQ(s.On<QLineEdit>(1, 1358)->text(), QString::fromUtf8(std::string(kDefaultHeaderText).c_str()));
  EXPECT_EQ(s.On<QLabel>(0, 1365)->text(), QString::fromUtf8(std::string(kDefaultFontFace).c_str()));

  s.On<QLineEdit>(0, 1368)->setText("10");
  s.On<QLineEdit>(0, 1354)->setText("abc");            // not a number: 0
  // Per the pairs table, spin 1378 on page 0 belongs to 下 (1356). Each down click lowers it by
  // one, which gives the 6 checked later.
  for (int i = 0; i < 3; ++i) s.On<QWidget>(0, 1378)->findChild<QToolButton*>("down")->click();
  s.On<QWidget>(0, 1378)->findChild<QToolButton*>("down")->click();  // 10 - 4
  s.On<QCheckBox>(0, 1355)->setChecked(true);
  s.On<QComboBox>(1, 1365)->setCurrentIndex(3);
  s.On<QLineEdit>(1, 1359)->setText("审核：王工");
  s.On<QWidget>(1, 1377)->findChild<QToolButton*>("up")->click();  // start page 2
  // Button "1" accepts: the typed values go into the record, and the record is written to
  // prtcfg.cfg.
  s.dialog.findChild<QPushButton*>("1")->click();

  EXPECT_EQ(c.rowHeight, 10);
  EXPECT_EQ(c.marginTop, 0);
  EXPECT_EQ(c.marginBottom, 6);
  EXPECT_EQ(c.printCalibration, 1);
  EXPECT_EQ(c.pageNumberFormat, 3);
  EXPECT_EQ(c.startPage, 2);
  EXPECT_EQ(FieldUtf8(c.footerText), "审核：王工");
  // The file is exactly one raw PrintConfig, and loading it back gives a record byte-identical to
  // the one in memory.
  ASSERT_EQ(test::ReadBytes(s.path).size(), sizeof(PrintConfig));
  PrintConfig saved = LoadPrintConfig(s.path);
  EXPECT_EQ(std::memcmp(&saved, &c, sizeof c), 0);
}

TEST(PrintSetup, DefaultsStayInMemoryAfterCancel) {
  Window w;
  PrintConfig& c = w.app.printConfig();
  c.rowHeight = 3;
  c.marginTop = 40;
  c.printFormat = 1;
  c.commonFieldCount = 2;
  const std::string path = w.dataDir + "prtcfg.cfg";
  ASSERT_TRUE(SavePrintConfig(path, c, PrintConfigSaveMode::Create));
  SetupDialog s(w);
  EXPECT_EQ(s.On<QLineEdit>(0, 1368)->text(), "3");
  // Button "3" puts the defaults into the fields (row height 8, top margin 12) in place of the
  // saved 3 and 40.
  s.dialog.findChild<QPushButton*>("3")->click();
  EXPECT_EQ(s.On<QLineEdit>(0, 1368)->text(), "8");
  EXPECT_EQ(s.On<QLineEdit>(0, 1354)->text(), "12");
  // After button "2", the record holds the defaults but the file still holds 3, so this path
  // writes nothing to disk. printFormat and commonFieldCount are outside what the defaults button
  // resets.
  s.dialog.findChild<QPushButton*>("2")->click();
  EXPECT_EQ(c.rowHeight, 8);
  EXPECT_EQ(c.marginTop, 12);
  EXPECT_EQ(c.printFormat, 1);         // kept by the button
  EXPECT_EQ(c.commonFieldCount, 2);
  EXPECT_EQ(LoadPrintConfig(path).rowHeight, 3);  // the file keeps the old values
}

TEST(PrintSetup, CustomerLayoutDisablesSummaryAndCalculationButKeepsThem) {
  Window w;
  SetupDialog s(w);
  auto* format = s.On<QComboBox>(0, 1366);
  ASSERT_EQ(format->count(), 2);
  // The second format entry disables 1350 and 1352 but leaves them checked, so accepting still
  // stores printCalcTable as 1. Returning to the first entry re-enables 1350.
  format->setCurrentIndex(1);
  EXPECT_FALSE(s.On<QCheckBox>(0, 1350)->isEnabled());
  EXPECT_TRUE(s.On<QCheckBox>(0, 1351)->isEnabled());
  EXPECT_FALSE(s.On<QCheckBox>(0, 1352)->isEnabled());
  EXPECT_TRUE(s.On<QCheckBox>(0, 1352)->isChecked());
  s.dialog.accept();
  EXPECT_EQ(w.app.printConfig().printFormat, 1);
  EXPECT_EQ(w.app.printConfig().printCalcTable, 1);
  format->setCurrentIndex(0);
  EXPECT_TRUE(s.On<QCheckBox>(0, 1350)->isEnabled());
}

TEST(PrintSetup, HeaderFieldListsChangeTheRecordAtOnce) {
  Window w;
  PrintConfig& c = w.app.printConfig();
  // Starting from empty field lists makes every count below start at 0. Each button changes c at
  // once, with no OK click.
  c.commonFieldCount = 0;
  c.memberFieldCount = 0;
  SetupDialog s(w);
  auto* available = s.On<QListWidget>(2, 1376);
  auto* chosen = s.On<QListWidget>(2, 1377);
  ASSERT_EQ(available->count(), 18);
  EXPECT_EQ(available->item(16)->text(), QString::fromUtf8("工程面积"));
  available->item(3)->setSelected(true);
  // Items are selected as 3, then 0, but 添加 appends them in list order 0, 3, and a second 添加 adds
  // no duplicates.
  available->item(0)->setSelected(true);
  s.Click(2, 1346);  // 添加
  EXPECT_EQ(c.commonFieldCount, 2);
  EXPECT_EQ(c.commonFields[0], 0);
  EXPECT_EQ(c.commonFields[1], 3);
  EXPECT_EQ(chosen->item(1)->text(), QString::fromUtf8("施工单位"));
  s.Click(2, 1346);  // again: nothing new
  EXPECT_EQ(c.commonFieldCount, 2);
  // 全部添加 leaves the fields in available order 0 to 17. That order is why the later down move turns
  // positions 2 and 3 into 3 and 2 while position 5 stays 5.
  s.Click(2, 1347);  // 全部添加
  EXPECT_EQ(c.commonFieldCount, 18);
  ASSERT_EQ(chosen->count(), 18);

  chosen->item(0)->setSelected(true);
  s.Click(2, 1350);  // 上移 of the first entry: nothing
  EXPECT_EQ(c.commonFields[0], 0);
  chosen->clearSelection();
  chosen->item(2)->setSelected(true);
  chosen->item(5)->setSelected(true);
  // With entries 2 and 5 both selected, only entry 2 moves. Afterwards only it stays selected, at
  // row 3.
  s.Click(2, 1351);  // 下移: only entry 2 moves
  EXPECT_EQ(c.commonFields[2], 3);
  EXPECT_EQ(c.commonFields[3], 2);
  EXPECT_EQ(c.commonFields[5], 5);
  ASSERT_EQ(chosen->selectedItems().size(), 1);
  EXPECT_EQ(chosen->currentRow(), 3);
  // Removing row 3, which holds id 2, shifts the rest up: the list becomes 0, 1, 3, 4, … with 17
  // entries.
  s.Click(2, 1348);  // 移除 the selected entry
  EXPECT_EQ(c.commonFieldCount, 17);
  EXPECT_EQ(c.commonFields[2], 3);
  EXPECT_EQ(c.commonFields[3], 4);
  s.Click(2, 1349);  // 清除
  EXPECT_EQ(c.commonFieldCount, 0);
  EXPECT_EQ(chosen->count(), 0);

  // The member field lists (1378 and 1379, added to by 1352) are separate from the common ones.
  // Their item 17 becomes memberFields[0].
  s.On<QListWidget>(2, 1378)->item(17)->setSelected(true);
  s.Click(2, 1352);
  EXPECT_EQ(c.memberFieldCount, 1);
  EXPECT_EQ(c.memberFields[0], 17);
  EXPECT_EQ(s.On<QListWidget>(2, 1379)->item(0)->text(), QString::fromUtf8("设计强度"));
}

TEST(PrintSetup, FontsAndOrientationApplyAtOnce) {
  Window w;
  PrintConfig& c = w.app.printConfig();
  SetupDialog s(w);
  LogFont chosen{};
  // Six bytes are copied with no terminator; the zero-initialized LogFont provides it.
  std::memcpy(chosen.faceName, "SimHei", 6);
  chosen.height = -21;
  // chooseFont and chooseLandscape replace the system dialogs. The landscape hook also checks it
  // is handed the current portrait state.
  s.dialog.chooseFont = [&](const LogFont&) { return std::optional<LogFont>(chosen); };
  s.dialog.chooseLandscape = [](bool landscape) {
    EXPECT_FALSE(landscape);
    return std::optional<bool>(true);
  };
  s.Click(0, 1367);
  EXPECT_EQ(std::string(FaceName(c.bodyFont)), "SimHei");
  EXPECT_EQ(c.bodyFont.height, -21);
  EXPECT_EQ(s.On<QLabel>(0, 1365)->text(), "SimHei");
  s.Click(1, 1371);
  EXPECT_EQ(s.On<QLabel>(1, 1370)->text(), "SimHei");
  s.Click(2, 1375);
  EXPECT_EQ(std::string(FaceName(c.tableHeaderFont)), "SimHei");
  s.Click(0, 1346);
  EXPECT_EQ(c.landscape, 1);
  // The reject after the orientation button leaves landscape at 1: these buttons write the record
  // immediately, and cancelling does not undo them.
  s.dialog.reject();
  EXPECT_EQ(c.landscape, 1);
}

TEST(PrintSetup, TheCommandOpensTheDialog) {
  Window w;
  QString name;
  OnNextModal([&](QWidget* modal) {
    name = modal->objectName();
    // Rejecting the dialog still lets RunCommand report true, since the command itself ran.
    static_cast<QDialog*>(modal)->reject();
  });
  EXPECT_TRUE(w.frame->RunCommand(cmd::kPrintSetup));
  EXPECT_EQ(name, "dlg145");
}

}  // namespace
}  // namespace korvane
