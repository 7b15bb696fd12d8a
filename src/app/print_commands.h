#pragma once
// 打印设置 (57606), 打印 (57607) and 打印预览 (57609): the print job of the ticked members
// (or the current one) composed for the printer, the preview or a PDF printer.

#include <QPrinter>
#include <memory>

#include "print/page_composer.h"
#include "print/print_job.h"
#include "records/result.h"

class QPrintPreviewDialog;
class QWidget;

namespace korvane {

class Application;
class MainWindow;

// Connects the three commands to the window's document route.
void RegisterPrintCommands(MainWindow& window);

// The job's inputs from the application: print configuration, printed members in list
// order, project, personnel, people list, basis and the data folder (device not set).
PrintJob JobFromApplication(Application& app);

// A4 in the configured orientation, the way every print job prepares the printer.
void PreparePrinter(QPrinter& printer, const PrintConfig& config);

// The job composed for the printer's printable area.
Result<PageComposer> ComposeForPrinter(Application& app, const QPrinter& printer);

// Composes and prints the job's pages (the printer's page range when one was chosen), with
// a progress dialog whose 取消 stops the run: a printer's job is aborted, a PDF file is
// not written (an earlier one keeps its content). A refused job, or a printer that cannot
// be opened, shows its message and prints nothing. False when nothing was printed.
bool PrintTo(Application& app, QPrinter& printer, QWidget* parent = nullptr);

// The preview window over the prepared printer, or nullptr (message shown) when the
// configuration refuses the job. A job refused when the preview composes it again (after a
// change of orientation) shows its message too.
std::unique_ptr<QPrintPreviewDialog> MakePrintPreview(Application& app, QPrinter& printer,
                                                      QWidget* parent);

}  // namespace korvane
