/*
 * Connects print setup, print and print preview to the window's document route and supplies the
 * steps they share. A print narrows the members through MembersToPrint, builds a PrintJob from the
 * open project, and composes it into pages measured for the printer. The user then picks a printer
 * in the system dialog, and PrintTo renders. PrintTo has two paths: a PDF printer with an output
 * file gets the whole file from WritePagesPdf, and any other printer gets pages rendered to it
 * directly. The preview holds the composed pages, and its print action reuses the same members,
 * printer and page count.
 */
#include "app/print_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QStandardPaths>
#include <memory>

#include "app/check_commands.h"
#include "app/main_window.h"
#include "document/member_rule_faults.h"
#include "document/suggested_file_names.h"
#include "model/command_ids.h"
#include "model/open_project.h"
#include "print/printed_members.h"
#include "qtprint/page_render.h"
#include "qtprint/pdf_export.h"
#include "records/gbk_text.h"
#include "report/report_input.h"
#include "settings/settings_file_names.h"
#include "sign/document_signer.h"
#include "ui/dialogs/print_preview_dialog.h"
#include "ui/dialogs/print_setup_dialog.h"
#include "ui/dialogs/work_progress.h"

namespace korvane {
namespace {

DeviceMetrics PrinterMetrics(const QPrinter& printer) {
  return MetricsOf(printer.pageLayout(), printer.resolution());
}

void ShowRefusal(OpenProject& app, const std::string& message) {
  app.ui().ShowMessage(message, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning, MsgAnswer::Ok);
}

// The printer (or the file of a PDF printer) could not be opened: nothing was printed.
constexpr const char* kPrinterFailedMessage = "无法开始打印：打印机或输出文件无法打开。";
constexpr std::string_view kPrintCancelledStatus = "已取消打印，没有输出任何页面。";

// The system's print dialog over the prepared printer (the file beside the project proposed,
// pages 1..pages to choose from), then the members printed; a failure has shown its message.
void ChoosePrinterAndPrint(OpenProject& app, QPrinter& printer, std::span<const int> members, int pages,
                           QWidget* parent);

// The members come from PrintedMembers, given the ticked set, the current member and the list
// size, before any rule-file filtering or checks.
std::vector<int> AllPrintedMembers(OpenProject& app) {
  const Document& doc = app.document();
  return PrintedMembers(app.TickedMembers(), doc.currentMember(), doc.members().GetSize());
}

}  // namespace

// Takes every printed member unfiltered and unchecked; MembersToPrint is the route with the
// rule-file question and the checks.
PrintJob JobFromApplication(OpenProject& app) { return JobFromApplication(app, AllPrintedMembers(app)); }

std::optional<std::vector<int>> MembersToPrint(OpenProject& app) {
  auto members = LeaveOutMembersWithoutRules(AllPrintedMembers(app), app.document().members(), app.calc(), app.ui());
  // Nothing is returned if either the rule-file step or the checks before output give nothing, so
  // callers stop without printing.
  if (!members || !CheckBeforeOutput(app, *members, std::nullopt, false)) return std::nullopt;
  return members;
}

PrintJob JobFromApplication(OpenProject& app, std::span<const int> chosen) {
  const Document& doc = app.document();
  PrintJob job;
  job.config = app.printConfig();
  const MemberList& members = doc.members();
  for (int i : chosen) {
    // Indexes outside 0..size-1 are skipped, so the job can hold fewer members than were asked
    // for: with 5 members, {1, 7} keeps only member 1.
    if (i >= 0 && i < members.GetSize()) job.members.push_back(members.ElementAt(i));
  }
  job.project = doc.project();
  job.staff = doc.staff();
  job.people = app.people();
  job.basisIndex = app.settings().basisIndex;
  job.dataDir = app.dataDir();
  std::string dataDir = app.dataDir();
  // The signer gets the data folder ending in exactly one slash: "data" becomes "data/", "data/"
  // stays as it is, and an empty folder stays empty.
  if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
  // The signer is loaded for today's local date each time a job is built.
  job.signer = LoadDocumentSigner(dataDir, IsoDate(TodayLocal()));
  return job;
}

void PreparePrinter(QPrinter& printer, const PrintConfig& config) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  // Only a landscape value of exactly 1 turns the page; any other value gives portrait.
  printer.setPageOrientation(config.landscape == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

Result<PageComposer> ComposeForPrinter(OpenProject& app, const QPrinter& printer) {
  return ComposeForPrinter(app, printer, AllPrintedMembers(app));
}

Result<PageComposer> ComposeForPrinter(OpenProject& app, const QPrinter& printer,
                                       std::span<const int> members) {
  PrintJob job = JobFromApplication(app, members);
  // The metrics are read from the printer's current layout and resolution, so a printer changed
  // later needs a new composition.
  job.device = PrinterMetrics(printer);
  return PageComposer::Create(std::move(job));
}

bool PrintTo(OpenProject& app, QPrinter& printer, QWidget* parent) {
  auto members = MembersToPrint(app);
  return members && PrintTo(app, printer, *members, parent);
}

bool PrintTo(OpenProject& app, QPrinter& printer, std::span<const int> members, QWidget* parent) {
  auto composer = ComposeForPrinter(app, printer, members);
  if (!composer) {
    ShowRefusal(app, composer.error());
    return false;
  }
  // Both stay 0 unless the user chose a page range; with a range they carry its bounds, for
  // example 3 and 5.
  int from = 0, to = 0;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage();
    to = printer.toPage();
  }
  // A page without its code still prints; the status line says why it has none.
  if (!composer->job().signer.active()) app.ui().ShowStatus(UnsignedStatus(composer->job().signer));
  WorkProgress progress(QStringLiteral("打印"), QStringLiteral("正在打印……"), composer->PageCount(), parent);
  // A file is made in memory and put in place only when complete: a stopped or failed run
  // leaves no half-written file, and an earlier file of the same name as it was.
  if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
    // WritePagesPdf reports a cancel here so that it is told apart from a write failure: a cancel
    // shows a status line, and a failure shows a warning with the writer's error appended.
    bool cancelled = false;
    Status written = WritePagesPdf(*composer, printer.pageLayout(), printer.resolution(),
                                   printer.outputFileName().toStdString(), from, to,
                                   [&](int done, int total) { return progress.Step(done, total); },
                                   &cancelled);
    if (cancelled) {
      app.ui().ShowStatus(kPrintCancelledStatus);
      return false;
    }
    if (!written) {
      ShowRefusal(app, std::string(kPrinterFailedMessage) + "\n" + written.error());
      return false;
    }
    return true;
  }
  const RenderOutcome outcome = RenderPagesWithProgress(*composer, printer, from, to, [&](int done, int total) {
    if (progress.Step(done, total)) return true;
    printer.abort();  // nothing of the stopped run goes to the printer
    return false;
  });
  // A cancel shows only the status line; any outcome other than Done is reported as the printer
  // failing to open.
  if (outcome == RenderOutcome::Cancelled) {
    app.ui().ShowStatus(kPrintCancelledStatus);
    return false;
  }
  if (outcome != RenderOutcome::Done) {
    ShowRefusal(app, kPrinterFailedMessage);
    return false;
  }
  return true;
}

QString PrintFileName(const OpenProject& app) {
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // When the documents location is unknown or does not exist, the home folder is used instead.
  // SuggestedPdfPath then combines that folder with the document's path and the project name.
  if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
  const Document& doc = app.document();
  return QString::fromStdString(SuggestedPdfPath(doc.currentPath(), FieldUtf8(doc.project().projectName),
                                                 documents.toStdString()));
}

void ProposePrintFileName(QPrintDialog& dialog, const QString& name) {
  // The file box of the system's print dialog is known by its object name only.
  if (auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) box->setText(name);
  // The printer's document name is the file's complete base name, so "a.b.pdf" gives "a.b".
  if (dialog.printer()) dialog.printer()->setDocName(QFileInfo(name).completeBaseName());
}

// Returns nullptr when members are declined or the composition fails; a failed composition shows
// its message first.
std::unique_ptr<PrintPreviewDialog> MakePrintPreview(OpenProject& app, QPrinter& printer, QWidget* parent) {
  auto members = MembersToPrint(app);
  if (!members) return nullptr;
  auto composer = ComposeForPrinter(app, printer, *members);
  if (!composer) {
    ShowRefusal(app, composer.error());
    return nullptr;
  }
  const int pages = composer->PageCount();
  // The preview draws a page when it shows it: composing is all that happens here, and the
  // window is never held while thousands of pages are drawn ahead.
  auto print = [&app, &printer, parent, pages, chosen = std::move(*members)] {
    ChoosePrinterAndPrint(app, printer, chosen, pages, parent);
  };
  return std::make_unique<PrintPreviewDialog>(std::move(*composer), std::move(print), parent);
}

namespace {

void ChoosePrinterAndPrint(OpenProject& app, QPrinter& printer, std::span<const int> members, int pages,
                           QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  ProposePrintFileName(dialog, PrintFileName(app));
  // The pages offered run from 1 to the composed page count, and printing a selection is switched
  // off.
  dialog.setMinMax(1, pages);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  // A rejected dialog prints nothing. Accepting runs PrintTo, which composes again with the
  // printer as the user left it.
  if (dialog.exec() != QDialog::Accepted) return;
  PrintTo(app, printer, members, parent);
}

}  // namespace

void RegisterPrintCommands(MainWindow& window) {
  OpenProject& app = window.app();
  window.SetDocumentCommand(cmd::kPrintSetup, [&window, &app] {
    PrintSetupDialog dialog(app.printConfig(), app.dataDir() + std::string(kPrintConfigFileName), &window);
    dialog.exec();
    // Settings changed is announced after the dialog closes, whatever the dialog's result.
    app.NotifySettingsChanged();
  });
  window.SetDocumentCommand(cmd::kPrint, [&window, &app] {
    // Each run makes a fresh high-resolution printer set to A4 and the configured orientation, so
    // choices made in an earlier dialog are not kept.
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, app.printConfig());
    auto members = MembersToPrint(app);
    if (!members) return;
    // This composition serves only to give the dialog its page count; PrintTo composes again after
    // the dialog closes.
    auto composer = ComposeForPrinter(app, printer, *members);
    if (!composer) {
      ShowRefusal(app, composer.error());
      return;
    }
    ChoosePrinterAndPrint(app, printer, *members, composer->PageCount(), &window);
  });
  window.SetDocumentCommand(cmd::kPrintPreview, [&window, &app] {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, app.printConfig());
    if (auto preview = MakePrintPreview(app, printer, &window)) preview->exec();
  });
}

}  // namespace korvane
