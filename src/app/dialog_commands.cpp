/*
 * Connects the main window's dialogs to the command layer. InstallDialogCommands fills the
 * ShellHooks that the document commands call for the project information, people and password
 * dialogs. It also registers the two standard commands as document commands, enabled only while a
 * current member exists. Each hook runs its dialog modally with the window as parent and turns a
 * cancel into an empty optional. MakeDialogByName builds the same dialogs unshown, from their
 * objectName.
 */
#include "app/dialog_commands.h"

#include <QDialog>

#include "app/main_window.h"
#include "document/member_choices.h"
#include "model/command_ids.h"
#include "model/open_project.h"
#include "ui/dialogs/add_member_dialog.h"
#include "ui/dialogs/add_person_dialog.h"
#include "ui/dialogs/apply_to_all_dialog.h"
#include "ui/dialogs/batch_add_dialog.h"
#include "ui/dialogs/calibration_dialog.h"
#include "ui/dialogs/password_change_dialog.h"
#include "ui/dialogs/password_dialog.h"
#include "ui/dialogs/people_dialog.h"
#include "ui/dialogs/project_info_dialog.h"
#include "ui/dialogs/readings_input_dialog.h"
#include "ui/dialogs/standard_dialog.h"
#include "ui/dialogs/strength_correction_dialog.h"
#include "ui/panes/member_panel.h"

namespace korvane {
namespace {

// Serves as the enabled check of both standard commands and gates the member-bound dialogs. The
// handlers test it again themselves, so running one without a current member leaves the document
// unchanged.
bool HasCurrentMember(const OpenProject& app) { return app.document().hasCurrentMember(); }

// 32774: the standard of the current member from dialog 132.
void ChooseStandard(MainWindow& frame, OpenProject& app) {
  if (!HasCurrentMember(app)) return;
  Document& doc = app.document();
  // The index is taken before the dialog runs, and the confirmed choice is written back to this
  // same member.
  const int current = doc.currentMember();
  // A standard outside the catalogue is shown as the default, as the member panel shows it;
  // the record changes only when the choice is confirmed.
  StandardDialog dialog(SelectableStandard(doc.members().ElementAt(current).standard), app.calc(), &frame);
  if (dialog.exec() != QDialog::Accepted) return;
  SetMemberStandard(app.state(), current, dialog.standard());
}

}  // namespace

void InstallDialogCommands(MainWindow& frame, OpenProject& app) {
  ShellHooks& hooks = app.commands().hooks();
  // The hook gets the current project information as starting values and returns the edited copy
  // only on OK. An empty optional tells the caller that nothing was confirmed.
  hooks.projectDialog = [&frame, &app](const ProjectInfo& start) -> std::optional<ProjectInfo> {
    ProjectInfoDialog dialog(app, start, &frame);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.values();
  };
  hooks.staffDialog = [&frame, &app] {
    // The result of exec is ignored, so the hook reports neither OK nor cancel to its caller.
    PeopleDialog dialog(app, &frame);
    dialog.exec();
  };
  hooks.passwordDialog = [&frame, &app]() -> std::optional<std::string> {
    PasswordDialog dialog(app, &frame);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // toStdString yields UTF-8 bytes. An empty optional means cancelled, which is distinct from an
    // empty password.
    return dialog.password().toStdString();
  };
  // One predicate is shared as the enabled check of both commands.
  auto hasMember = [&app] { return HasCurrentMember(app); };
  frame.SetDocumentCommand(cmd::kChooseStandard, [&frame, &app] { ChooseStandard(frame, app); }, hasMember);
  // Sets the default standard directly, without a dialog or a confirmation.
  frame.SetDocumentCommand(cmd::kDefaultStandardCmd, [&app] {
    if (HasCurrentMember(app)) SetMemberStandard(app.state(), app.document().currentMember(), kDefaultStandard);
  }, hasMember);
}

// Names are compared in order. The first group needs no member. After that, a missing member
// returns nullptr for every remaining name, known or not.
QDialog* MakeDialogByName(MainWindow& frame, OpenProject& app, const QString& name) {
  // Read before the member check, but used only by the branches below it, which run only when a
  // member is current.
  const int current = app.document().currentMember();
  const bool member = HasCurrentMember(app);
  if (name == QLatin1String("dlg105")) return new ProjectInfoDialog(app, app.commands().ProjectInfoToEdit(), &frame);
  if (name == QLatin1String("dlg141")) return new PasswordDialog(app, &frame);
  if (name == QLatin1String("dlg142")) return new PasswordChangeDialog(app, &frame);
  if (name == QLatin1String("dlg150")) return new AddMemberDialog(app, &frame);
  if (name == QLatin1String("dlg151")) return new BatchAddDialog(app, &frame);
  if (name == QLatin1String("dlg154")) return new PeopleDialog(app, &frame);
  if (name == QLatin1String("dlg155")) return new AddPersonDialog(app, &frame);
  if (!member) return nullptr;
  if (name == QLatin1String("dlg106")) return new ReadingsInputDialog(app, &frame);
  if (name == QLatin1String("dlg132")) {
    // Built as ChooseStandard builds it, so the unshown dialog starts with the same preselected
    // standard.
    return new StandardDialog(SelectableStandard(app.document().members().ElementAt(current).standard), app.calc(), &frame);
  }
  if (name == QLatin1String("dlg140")) return new StrengthCorrectionDialog(app, current, &frame);
  if (name == QLatin1String("dlg143")) return new CalibrationDialog(app, current, &frame);
  if (name == QLatin1String("dlg152")) {
    // ApplyToAllDialog takes its starting values from the member panel, found by objectName.
    // Without that panel there is nothing to build it from.
    auto* panel = frame.findChild<MemberPanel*>(QStringLiteral("dlg101"));
    if (!panel) return nullptr;
    return new ApplyToAllDialog(app, panel->PanelValues(), &frame);
  }
  return nullptr;
}

}  // namespace korvane
