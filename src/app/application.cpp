/*
 * Application turns the core document's change events into Qt signals and gives the core one
 * UiPort, AppUi, that forwards message and file dialogs to a replaceable dialog port and sends
 * status texts to the window. The dialog port starts as the application's own QtUi and can be
 * swapped with SetDialogPort. Member edits go to the free EditMember on the shared state_.
 * Settings and teaching mode changes are announced by their own signals.
 */
#include "app/application.h"

#include "app/qt_ui.h"
#include "document/member_edit.h"

namespace korvane {

// The port handed to the core: dialogs go to the dialog port (real or scripted), status
// texts to the window and to the dialog port.
class Application::AppUi : public UiPort {
 public:
  explicit AppUi(Application& app) : app_(app) {}
  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override {
    return app_.dialogPort_->ShowMessage(text, caption, buttons, icon, defaultAnswer);
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogSpec& spec) override {
    return app_.dialogPort_->ChooseOpenFile(spec);
  }
  std::optional<std::string> ChooseSaveFile(const FileDialogSpec& spec) override {
    return app_.dialogPort_->ChooseSaveFile(spec);
  }
  void ShowStatus(std::string_view text) override { app_.ShowStatus(text); }

 private:
  Application& app_;
};

// dialogPort_ is set from ownDialogs_ in the initializer list, so until SetDialogPort is called
// every dialog goes to the application's own QtUi.
Application::Application(QObject* parent)
    : QObject(parent),
      ownDialogs_(std::make_unique<QtUi>()),
      dialogPort_(ownDialogs_.get()),
      appUi_(std::make_unique<AppUi>(*this)) {
  // Every document change reaches OnDocumentChange, which re-emits it as the matching signal with
  // the index the document passes.
  state_.document.AddListener(
      [this](DocumentChange change, int index) { OnDocumentChange(change, index); });
}

Application::~Application() = default;

UiPort& Application::ui() { return *appUi_; }

void Application::SetDialogPort(UiPort* port) {
  // Passing nullptr restores the own QtUi, so dialogPort_ is never null.
  dialogPort_ = port ? port : ownDialogs_.get();
}

void Application::OnDocumentChange(DocumentChange change, int index) {
  switch (change) {
    case DocumentChange::Reset: emit documentReset(); break;
    case DocumentChange::MembersAdded: emit membersAdded(index); break;
    case DocumentChange::MemberChanged: emit memberChanged(index); break;
    case DocumentChange::MembersRemoved: emit membersRemoved(index); break;
    case DocumentChange::ProjectChanged: emit projectChanged(); break;
    case DocumentChange::CurrentChanged: emit currentMemberChanged(index); break;
    // The change event carries no flag, so the current modified state is read from the document at
    // the moment of emitting.
    case DocumentChange::ModifiedChanged: emit modifiedChanged(state_.document.dataModified()); break;
    case DocumentChange::PathChanged: emit pathChanged(); break;
  }
}

void Application::EditMember(int index, const std::function<void(MemberRecord&)>& change) {
  korvane::EditMember(state_, index, change);
}

void Application::EditCurrentMember(const std::function<void(MemberRecord&)>& change) {
  EditMember(state_.document.currentMember(), change);
}

void Application::SetCurrentMember(int index) {
  // Out-of-range indices are ignored without notice, so callers need not check them against the
  // member count first.
  if (index < 0 || index >= state_.document.members().GetSize()) return;
  state_.document.SetCurrent(index, 0);
}

void Application::SetTeachingMode(bool on) {
  // The signal fires only on a real change, so setting the same mode twice notifies no one.
  if (state_.teachingMode == on) return;
  state_.teachingMode = on;
  emit teachingModeChanged(on);
}

void Application::NotifySettingsChanged() {
  // The calculation flag is refreshed from the settings record before the signal, so listeners
  // already see calc.ageCorrection matching the setting (any nonzero value means on).
  state_.calc.ageCorrection = state_.settings.ageCorrection != 0;
  emit settingsChanged();
}

void Application::ShowStatus(std::string_view text) {
  // A replacement port also receives the status text; the own QtUi is skipped because the window
  // shows the text through statusShown.
  if (dialogPort_ != ownDialogs_.get()) dialogPort_->ShowStatus(text);
  emit statusShown(StatusLine(text));
}

}  // namespace korvane
