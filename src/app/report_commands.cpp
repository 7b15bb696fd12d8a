#include "app/report_commands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>

#include "app/check_commands.h"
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
  std::vector<char> ticked(static_cast<std::size_t>(members.GetSize()), 0);
  for (int i = 0; i < members.GetSize(); ++i) ticked[static_cast<std::size_t>(i)] = app.IsTicked(i) ? 1 : 0;

  ReportSelectDialog dialog(app, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  int format = dialog.selectedIndex();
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
  in.range = [&](const MemberRecord& m) { return ranges(m); };
  if (Status s = CheckReport(format, in); !s) {
    app.ui().ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  // Only the reported members need their rule files; those without may be left out.
  const std::vector<int> reported = in.Reported();
  auto kept = LeaveOutMembersWithoutRules(reported, members, app.calc(), app.ui());
  if (!kept) return;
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
  if (!CheckBeforeOutput(app, in.Reported(), format, generic && generic->kind == GenericKind::BatchSheet)) return;

  QProgressDialog progress(QStringLiteral("正在生成报告……"), QStringLiteral("取消"), 0, 100, parent);
  progress.setObjectName("reportProgress");
  progress.setWindowTitle(QStringLiteral("生成报告"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  progress.setAutoClose(false);
  progress.setValue(0);
  in.progress.status = [&](std::string_view text) {
    app.ShowStatus(text);
    QCoreApplication::processEvents();
  };
  in.progress.fraction = [&](double f) { progress.setValue(static_cast<int>(f * 100.0)); };
  in.progress.cancelled = [&] {
    QCoreApplication::processEvents();
    return progress.wasCanceled();
  };

  ReportJob job{format, app.appDir(), dialog.outputPath()};
  std::string dataDir = app.dataDir();
  if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
  const DocumentSigner signer = LoadDocumentSigner(dataDir, IsoDate(in.today));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Status s = MakeReport(job, in, app.ui(), signer);
  QApplication::restoreOverrideCursor();
  progress.reset();
  if (!s) {
    if (s.error() == kReportCancelledMessage) {
      app.ShowStatus(std::string("\r\n=>") + std::string(kReportCancelledMessage));
    } else {
      app.ui().ShowMessage(s.error());
    }
    return;
  }
  if (open) open(job.outputPath);
}

void OpenReportTool(OpenProject& app) {
  QString base = QString::fromStdString(app.appDir());
  for (const char* name : {"REPORT/Report", "REPORT/Report.exe"}) {
    QFileInfo program(base + QString::fromUtf8(name));
    if (program.isFile() && program.isExecutable()) {
      QProcess::startDetached(program.absoluteFilePath(), {});
      return;
    }
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(base + QStringLiteral("Report")));
}

}  // namespace korvane
