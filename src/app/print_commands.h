#pragma once
// 打印设置 (57606), 打印 (57607) and 打印预览 (57609): the print job of the ticked members
// (or the current one) composed for the printer, the preview or a PDF printer.

#include <QPrinter>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "print/page_composer.h"
#include "print/print_job.h"
#include "records/result.h"

class QPrintDialog;
class QWidget;

namespace korvane {

class OpenProject;
class MainWindow;
class PrintPreviewDialog;

// Connects the three commands to the window's document route.
void RegisterPrintCommands(MainWindow& window);

// The job's inputs from the application: print configuration, printed members in list
// order, project, personnel, people list, basis and the data folder (device not set).
PrintJob JobFromApplication(OpenProject& app);
// The same for the given members (indexes, in list order).
PrintJob JobFromApplication(OpenProject& app, std::span<const int> members);

// The members a print prints (ticked, or the current one) that have their rule files: when
// some lack theirs, the user is asked whether to leave them out; then the checks run on them
// (CheckBeforeOutput). Nothing when declined or stopped after the checks.
std::optional<std::vector<int>> MembersToPrint(OpenProject& app);

// A4 in the configured orientation, the way every print job prepares the printer.
void PreparePrinter(QPrinter& printer, const PrintConfig& config);

// The job composed for the printer's printable area (all printed members, or the given ones).
Result<PageComposer> ComposeForPrinter(OpenProject& app, const QPrinter& printer);
Result<PageComposer> ComposeForPrinter(OpenProject& app, const QPrinter& printer,
                                       std::span<const int> members);

// Composes and prints the job's pages (the printer's page range when one was chosen), with
// a progress dialog whose 取消 stops the run: a printer's job is aborted, a PDF file is
// not written (an earlier one keeps its content). A refused job, or a printer that cannot
// be opened, shows its message and prints nothing. False when nothing was printed. Without
// members given, MembersToPrint chooses them.
bool PrintTo(OpenProject& app, QPrinter& printer, QWidget* parent = nullptr);
bool PrintTo(OpenProject& app, QPrinter& printer, std::span<const int> members,
             QWidget* parent = nullptr);

// The file a print to file proposes: beside the project, named after it ("<project>.pdf");
// a project without a file goes to the user's documents folder.
QString PrintFileName(const OpenProject& app);
// Puts name into the print dialog's file box (the system's own default is print.pdf in the
// home folder).
void ProposePrintFileName(QPrintDialog& dialog, const QString& name);

// The preview of the job composed for the prepared printer; its 打印 asks for the printer
// and prints the same members. nullptr (message shown) when the configuration refuses the job
// or the user declined to leave out members without rules.
std::unique_ptr<PrintPreviewDialog> MakePrintPreview(OpenProject& app, QPrinter& printer, QWidget* parent);

}  // namespace korvane
