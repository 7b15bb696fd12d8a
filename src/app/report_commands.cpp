/*
 * Runs the report command and two launchers. RunReportCommand copies the tick state and lets the
 * user pick a format. It checks the selection, possibly leaving out members without rule files and
 * checking again, then makes the report on a worker thread from a snapshot of members and project.
 * A nested event loop keeps the window answering meanwhile. The worker's status and progress calls
 * are queued to a QObject on the window's thread, and project change signals set a flag that is
 * reported at the end. OpenReportTool starts an external program or falls back to showing a
 * folder.
 */
#include "app/report_commands.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>

#include <atomic>
#include <memory>

#include "app/check_commands.h"
#include "app/gui_thread_port.h"
#include "app/strength_range_cache.h"
#include "document/member_rule_faults.h"
#include "model/open_project.h"
#include "report/generic_formats.h"
#include "report/make_report.h"
#include "report/report_input.h"
#include "sign/document_signer.h"
#include "ui/dialogs/report_select_dialog.h"

namespace korvane {

void OpenWithDesktop(const std::string& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void RunReportCommand(OpenProject& app, QWidget* parent, const std::function<void(const std::string&)>& open) {
  const MemberList& members = app.document().members();
  // One byte per member, 1 when ticked; in.ticked receives this copy.
  std::vector<char> ticked(static_cast<std::size_t>(members.GetSize()), 0);
  for (int i = 0; i < members.GetSize(); ++i) ticked[static_cast<std::size_t>(i)] = app.IsTicked(i) ? 1 : 0;

  ReportSelectDialog dialog(app, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  int format = dialog.selectedIndex();
  // The chosen format is stored in the settings even when a later check stops the command.
  app.settings().reportFormat = static_cast<uint8_t>(format);

  StrengthRangeCache ranges(app.calc());
  ReportInput in;
  in.members = &members;
  in.project = &app.document().project();
  in.ticked = ticked;
  in.currentMember = app.document().currentMember();
  in.basisIndex = app.settings().basisIndex;
  in.confidenceIndex = app.settings().confidenceIndex;
  in.quantileIndex = app.settings().quantileIndex;
  in.staff = &app.document().staff();
  in.today = TodayLocal();
  // ranges caches one result per standard, pumped flag and surface, so repeated member kinds load
  // their rules once.
  in.range = [&](const MemberRecord& m) { return ranges(m); };
  if (Status s = CheckReport(format, in); !s) {
    app.ui().ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  // Only the reported members need their rule files; those without may be left out.
  const std::vector<int> reported = in.Reported();
  auto kept = LeaveOutMembersWithoutRules(reported, members, app.calc(), app.ui());
  if (!kept) return;
  // When members were left out, ticked is rebuilt from kept alone and the format's checks run
  // again on the smaller set. For example, 5 reported with 2 dropped leaves 3 ones.
  if (kept->size() != reported.size()) {
    std::fill(ticked.begin(), ticked.end(), 0);
    for (int i : *kept) ticked[static_cast<std::size_t>(i)] = 1;
    in.ticked = ticked;
    if (Status s = CheckReport(format, in); !s) {
      app.ui().ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
      return;
    }
  }
  // The checks before the report; a batch sheet evaluates its members as one batch.
  const GenericFormat* generic = FindGenericFormat(format, in.commonAreaCount);
  // The batch flag holds only for a generic format of kind BatchSheet; a null generic counts as
  // not a batch.
  if (!CheckBeforeOutput(app, in.Reported(), format, generic && generic->kind == GenericKind::BatchSheet)) return;

  // The report is made off the window's thread from a copy of the project as it stands now:
  // the window keeps answering, and edits made meanwhile stay out of this report.
  const MemberList snapshot = members;
  const ProjectInfo project = app.document().project();
  // Ranges are worked out here on the window's thread, only for reported members; the others keep
  // a default StrengthRange, so the worker never touches the cache or the calc context.
  std::vector<StrengthRange> snapshotRanges(static_cast<std::size_t>(snapshot.GetSize()));
  for (int i : in.Reported()) snapshotRanges[static_cast<std::size_t>(i)] = ranges(snapshot.ElementAt(i));
  in.members = &snapshot;
  in.project = &project;
  in.range = [&snapshot, &snapshotRanges](const MemberRecord& m) {
    // The index is the record's offset in the snapshot's storage, so this lookup serves records of
    // snapshot. An index past the table gives a default range.
    auto i = static_cast<std::size_t>(&m - snapshot.data());
    return i < snapshotRanges.size() ? snapshotRanges[i] : StrengthRange{};
  };

  QProgressDialog progress(QStringLiteral("正在生成报告……"), QStringLiteral("取消"), 0, 100, parent);
  progress.setObjectName("reportProgress");
  progress.setWindowTitle(QStringLiteral("生成报告"));
  progress.setWindowModality(Qt::WindowModal);
  // The dialog appears only when the work lasts over half a second. Without auto-close, reaching
  // 100 does not close it before reset() below.
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setValue(0);
  // The flag is atomic because the cancel slot writes it on the window's thread while the worker
  // reads it through in.progress.cancelled.
  std::atomic<bool> cancelled{false};
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
  // Changes that reach the project while the report is made (an upload, a reply of the
  // instrument) are noted, to be named in the status line.
  bool changedMeanwhile = false;
  // context lives on the window's thread: queued calls aimed at it run there, and every connection
  // to it ends when it is destroyed on return.
  QObject context;
  for (auto signal : {&OpenProject::documentReset, &OpenProject::projectChanged}) {
    QObject::connect(&app, signal, &context, [&changedMeanwhile] { changedMeanwhile = true; });
  }
  QObject::connect(&app, &OpenProject::memberChanged, &context, [&changedMeanwhile] { changedMeanwhile = true; });
  QObject::connect(&app, &OpenProject::membersAdded, &context, [&changedMeanwhile] { changedMeanwhile = true; });
  QObject::connect(&app, &OpenProject::membersRemoved, &context, [&changedMeanwhile] { changedMeanwhile = true; });
  in.progress.status = [&context, &app](std::string_view text) {
    // The text is copied into a std::string because the view may not outlive the worker's call.
    QMetaObject::invokeMethod(&context, [&app, line = std::string(text)] { app.ShowStatus(line); }, Qt::QueuedConnection);
  };
  in.progress.fraction = [&context, &progress](double f) {
    // f runs from 0 to 1; 0.37 becomes 37 on the 0–100 dialog.
    QMetaObject::invokeMethod(&context, [&progress, f] { progress.setValue(static_cast<int>(f * 100.0)); },
                              Qt::QueuedConnection);
  };
  in.progress.cancelled = [&cancelled] { return cancelled.load(); };

  ReportJob job{format, app.appDir(), dialog.outputPath()};
  std::string dataDir = app.dataDir();
  if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
  const DocumentSigner signer = LoadDocumentSigner(dataDir, IsoDate(in.today));
  GuiThreadPort port(app.ui(), &context);
  Status s = Status::Ok();
  QEventLoop loop;
  // The lambda writes s on the worker thread; it is read only after wait() below.
  std::unique_ptr<QThread> worker(QThread::create([&] { s = MakeReport(job, in, port, signer); }));
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  worker->start();
  // The loop ends when the thread's finished signal arrives. wait() then makes sure the thread has
  // fully stopped before the unique_ptr destroys it.
  loop.exec();
  worker->wait();
  // Status lines and progress the work sent before it ended.
  QCoreApplication::sendPostedEvents(&context);
  QApplication::restoreOverrideCursor();
  progress.reset();
  if (!s) {
    // Cancellation is recognised by its message text and only noted on the status line, with no
    // message box.
    if (s.error() == kReportCancelledMessage) {
      app.ShowStatus(std::string("\r\n=>") + std::string(kReportCancelledMessage));
    } else {
      app.ui().ShowMessage(s.error());
    }
    return;
  }
  if (changedMeanwhile) app.ShowStatus(std::string("\r\n=>") + std::string(kReportFromSnapshotStatus));
  if (open) open(job.outputPath);
}

void OpenReportTool(OpenProject& app) {
  QString base = QString::fromStdString(app.appDir());
  // The suffix-less name is tried before Report.exe; the first one that is a regular executable
  // file is started.
  for (const char* name : {"REPORT/Report", "REPORT/Report.exe"}) {
    QFileInfo program(base + QString::fromUtf8(name));
    if (program.isFile() && program.isExecutable()) {
      QProcess::startDetached(program.absoluteFilePath(), {});
      return;
    }
  }
  // When neither program exists, the Report folder is opened instead.
  QDesktopServices::openUrl(QUrl::fromLocalFile(base + QStringLiteral("Report")));
}

}  // namespace korvane
