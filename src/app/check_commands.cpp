/*
 * Adds 检查 and 输出前检查 to the main window and runs the checks before output. A CheckCommandsHost,
 * parented to the OpenProject and found again by its object name, keeps guarded pointers to the
 * window and to one non-modal findings dialog, so later calls from the print and report commands
 * reach the same list. InstallCheckCommands must run first; without the host ShowFindings returns
 * nullptr. CheckBeforeOutput keeps the members that have readings, runs CheckProject, and on 查看
 * hands those members to ShowFindings.
 */
#include "app/check_commands.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/main_window.h"
#include "app/strength_range_cache.h"
#include "check/check_prompt.h"
#include "check/project_check.h"
#include "model/open_project.h"
#include "records/member_helpers.h"
#include "report/report_input.h"
#include "ui/dialogs/findings_dialog.h"

namespace korvane {
namespace {

// Kept on the application, so that the print and report commands reach the window's list.
class CheckCommandsHost : public QObject {
 public:
  // The application is the parent, so the host lives as long as it; the QPointer fields turn null
  // if the window or dialog is destroyed first.
  CheckCommandsHost(MainWindow& window, OpenProject& app) : QObject(&app), window_(&window) {
    setObjectName(QStringLiteral("checkCommands"));
  }
  QPointer<MainWindow> window_;
  QPointer<FindingsDialog> dialog_;
};

CheckCommandsHost* Host(OpenProject& app) {
  // Returns null before InstallCheckCommands has run, or when the object found under that name is
  // not a CheckCommandsHost.
  return dynamic_cast<CheckCommandsHost*>(app.findChild<QObject*>(QStringLiteral("checkCommands")));
}

// The control that mends a finding, by its resource number.
const char* FieldControl(FindingField field) {
  // Project and None have no single control and give nullptr; GoToFinding handles Project before
  // it gets here.
  switch (field) {
    case FindingField::Name: return "1002";
    case FindingField::CastDate: return "1003";
    case FindingField::TestDate: return "1004";
    case FindingField::DesignGrade: return "1009";
    case FindingField::Standard: return "1071";
    case FindingField::InstrumentModel: return "1018";
    case FindingField::InstrumentNo: return "1019";
    case FindingField::CertificateNo: return "1020";
    case FindingField::Readings: return "1001";
    case FindingField::Project:
    case FindingField::None: break;
  }
  return nullptr;
}

void GoToFinding(MainWindow& window, OpenProject& app, int member, FindingField field) {
  // A member index outside the list, as for a finding that concerns the whole project, leaves the
  // current member unchanged.
  if (member >= 0 && member < app.document().members().GetSize()) app.SetCurrentMember(member);
  if (field == FindingField::Project) {
    // The project information dialog holds the fields a report prints.
    if (auto* action = window.findChild<QAction*>(QStringLiteral("cmd32772"))) action->trigger();
    return;
  }
  const char* control = FieldControl(field);
  if (!control) return;
  // If no widget carries that object name nothing happens; otherwise the window is activated so
  // the focus lands where the user can correct the value.
  if (auto* widget = window.findChild<QWidget*>(QString::fromLatin1(control))) {
    window.activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace

FindingsDialog* ShowFindings(OpenProject& app, std::vector<int> members, std::optional<int> reportFormat,
                             bool batch) {
  CheckCommandsHost* host = Host(app);
  if (!host || !host->window_) return nullptr;
  MainWindow& window = *host->window_;
  // The dialog is made once and reused, and later calls only change its scope and raise it; if it
  // has been deleted, the QPointer is null and a new one is made.
  if (!host->dialog_) {
    // Not modal: the user mends the data with the list open, and the list follows.
    host->dialog_ = new FindingsDialog(app, &window);
    QObject::connect(host->dialog_, &FindingsDialog::findingActivated, &window,
                     [&window, &app](int member, FindingField field) { GoToFinding(window, app, member, field); });
  }
  host->dialog_->SetScope(std::move(members), reportFormat, batch);
  host->dialog_->show();
  host->dialog_->raise();
  return host->dialog_;
}

bool CheckBeforeOutput(OpenProject& app, std::span<const int> members, std::optional<int> reportFormat,
                       bool batch) {
  // A nonzero checkPromptOff skips every check and lets the output go ahead.
  if (app.settings().checkPromptOff) return true;
  const MemberList& list = app.document().members();
  CheckRequest request;
  request.members = &list;
  request.project = &app.document().project();
  for (int i : members) {
    // Indices outside the list and members without readings are dropped; when none remain there is
    // nothing to ask and output proceeds.
    if (i >= 0 && i < list.GetSize() && HasReadings(list.ElementAt(i))) request.chosen.push_back(i);
  }
  if (request.chosen.empty()) return true;
  request.reportFormat = reportFormat;
  request.batch = batch;
  request.today = TodayLocal();
  request.calc = &app.calc();
  StrengthRangeCache ranges(app.calc());
  // The range cache is local and captured by reference, so request.range is only usable during
  // this call.
  request.range = [&](int i) { return ranges(list.ElementAt(i)); };
  switch (AskAboutFindings(CheckProject(request), app.ui())) {
    case CheckPromptAnswer::Proceed: return true;
    case CheckPromptAnswer::ShowFindings:
      ShowFindings(app, request.chosen, reportFormat, batch);
      return false;
    case CheckPromptAnswer::Cancel: return false;
  }
  // Only reached for a value outside the three answers, which stops the output.
  return false;
}

void InstallCheckCommands(MainWindow& window, OpenProject& app) {
  // Not leaked: the host's parent is the application, which owns and later deletes it.
  new CheckCommandsHost(window, app);
  auto* check = new QAction(QStringLiteral("检查(&J)..."), &window);
  check->setObjectName(QStringLiteral("cmd%1").arg(kCheckCommand));
  check->setStatusTip(QStringLiteral("检查勾选的构件（未勾选时检查全部构件）的数据是否符合检测规程"));
  QObject::connect(check, &QAction::triggered, &window, [&app] { ShowFindings(app); });

  auto* prompt = new QAction(QStringLiteral("输出前检查"), &window);
  prompt->setObjectName(QStringLiteral("cmd%1").arg(kCheckPromptCommand));
  prompt->setStatusTip(QStringLiteral("打印、打印预览和生成报告前检查数据，发现问题时询问"));
  prompt->setCheckable(true);
  // Checked means the question is asked, that is checkPromptOff == 0; the toggled handler writes
  // the inverse back.
  prompt->setChecked(app.settings().checkPromptOff == 0);
  // Only the record in memory changes; it reaches tarn.ini with the next write of the file.
  QObject::connect(prompt, &QAction::toggled, &app, [&app](bool on) {
    app.settings().checkPromptOff = on ? 0 : 1;
    app.NotifySettingsChanged();
  });
  QObject::connect(&app, &OpenProject::settingsChanged, prompt, [&app, prompt] {
    // Blocking signals keeps setChecked from firing toggled again, which would write the setting
    // and call NotifySettingsChanged once more.
    QSignalBlocker quiet(prompt);
    prompt->setChecked(app.settings().checkPromptOff == 0);
  });

  if (auto* tools = window.findChild<QMenu*>(QStringLiteral("menuTools"))) {
    tools->addSeparator();
    tools->addAction(check);
    tools->addAction(prompt);
  }
  // The actions are added to the window as well, so they stay attached to it even when no menu
  // named menuTools is found.
  window.addAction(check);
  window.addAction(prompt);
}

}  // namespace korvane
