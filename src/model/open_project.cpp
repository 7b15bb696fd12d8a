/*
 * Owns the run's AppState and sits between it, the core and the Qt views. Document notifications
 * arrive through the listener set in the constructor. OnDocumentChange hands each one to the edit
 * history first, then keeps the per-row ticks in step with the member count, then emits the
 * matching signal. The core talks to the user only through ProjectUi, which forwards dialogs to
 * whatever port SetDialogPort installed and sends status texts through ShowStatus. Rule-file
 * changes re-evaluate every member under an Unrecorded scope, so the new results never become an
 * undo step.
 */
#include "model/open_project.h"

#include <algorithm>

#include "calc/rule_cache.h"
#include "document/member_edit.h"
#include "model/edit_history.h"
#include "model/status_line.h"

namespace korvane {

// The port handed to the core: dialogs go to the dialog port (real or scripted), status
// texts to the window and to the dialog port.
class OpenProject::ProjectUi : public UiPort {
 public:
  explicit ProjectUi(OpenProject& project) : project_(project) {}
  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override {
    // dialogPort_ is read on every call, so a port installed after construction also reaches the
    // DocumentCommands that already holds this object.
    return project_.dialogPort_->ShowMessage(text, caption, buttons, icon, defaultAnswer);
  }
  MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                  std::string_view caption, MsgButtons buttons,
                                  MsgIcon icon) override {
    return project_.dialogPort_->ShowMessageWithDetail(text, detail, caption, buttons, icon);
  }
  int ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                 int defaultButton, std::string_view caption, MsgIcon icon) override {
    return project_.dialogPort_->ShowChoice(text, detail, buttons, defaultButton, caption, icon);
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override {
    return project_.dialogPort_->ChooseOpenFile(options);
  }
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override {
    return project_.dialogPort_->ChooseSaveFile(options);
  }
  // Status goes through OpenProject::ShowStatus rather than the dialog port alone, so the window
  // also receives statusShown.
  void ShowStatus(std::string_view text) override { project_.ShowStatus(text); }

 private:
  OpenProject& project_;
};

// Members are built in declaration order, so projectUi_ exists before commands_ takes a reference
// to it. The history also takes its snapshot of the document before the listener below is
// registered.
OpenProject::OpenProject(QObject* parent)
    : QObject(parent),
      projectUi_(std::make_unique<ProjectUi>(*this)),
      commands_(std::make_unique<DocumentCommands>(state_, *projectUi_, ShellHooks{})),
      history_(new EditHistory(state_, this)) {
  commands_->hooks().recentAdd = [this](const std::string& path) { RecentAdd(path); };
  // Clearing the history here keeps undo from replaying steps recorded against the previous
  // document's members.
  commands_->hooks().documentReplaced = [this] {
    history_->Clear();
    emit documentReplaced();
  };
  state_.document.AddListener(
      [this](DocumentChange change, int index) { OnDocumentChange(change, index); });
}

OpenProject::~OpenProject() = default;

UiPort& OpenProject::ui() { return *projectUi_; }

void OpenProject::SetDialogPort(UiPort* port) {
  // A null port falls back to the unattended one, so dialogPort_ is never null and the forwarding
  // methods can call it unchecked.
  dialogPort_ = port ? port : &unattended_;
}

void OpenProject::OnDocumentChange(DocumentChange change, int index) {
  // The history sees the change first: what it records is what the document held before.
  history_->Observe(change, index);
  // The ticks follow the rows before the views hear of the change.
  int count = state_.document.members().GetSize();
  switch (change) {
    // A reset leaves every row unticked: a list rebuilt to 5 members gives five zeros, whatever
    // was ticked before.
    case DocumentChange::Reset: ticks_.assign(static_cast<std::size_t>(count), 0); break;
    case DocumentChange::MembersAdded: ticks_.resize(static_cast<std::size_t>(count), 0); break;
    case DocumentChange::MembersRemoved:
      // Erasing at the removed index shifts later ticks up with their rows, so ticks 1,0,1 with
      // row 0 removed become 0,1. The resize then matches the member count even when index was out
      // of range.
      if (index >= 0 && index < static_cast<int>(ticks_.size())) ticks_.erase(ticks_.begin() + index);
      ticks_.resize(static_cast<std::size_t>(count), 0);
      break;
    default: break;
  }
  // Signals go out only after the ticks are adjusted, so a slot calling IsTicked sees sizes that
  // match the rows.
  switch (change) {
    case DocumentChange::Reset: emit documentReset(); break;
    case DocumentChange::MembersAdded: emit membersAdded(index); break;
    case DocumentChange::MemberChanged: emit memberChanged(index); break;
    case DocumentChange::MembersRemoved: emit membersRemoved(index); break;
    case DocumentChange::ProjectChanged: emit projectChanged(); break;
    case DocumentChange::CurrentChanged: emit currentMemberChanged(index); break;
    case DocumentChange::ModifiedChanged: emit modifiedChanged(state_.document.dataModified()); break;
    case DocumentChange::PathChanged: emit pathChanged(); break;
  }
}

void OpenProject::EditMember(int index, const std::function<void(MemberRecord&)>& change,
                             int request) {
  korvane::EditMember(state_, index, change, request);
}

void OpenProject::EditCurrentMember(const std::function<void(MemberRecord&)>& change) {
  EditMember(state_.document.currentMember(), change);
}

void OpenProject::ReevaluateMembers() {
  Document& doc = state_.document;
  const bool wasModified = doc.dataModified();
  {
    // Both guards span the whole loop. The empty change still makes korvane::EditMember evaluate
    // and store each member, and the history follows the new records without recording a step.
    EditHistory::Unrecorded notAnEdit(*history_);
    RulePass pass(state_.calc.cache);
    for (int i = 0; i < doc.members().GetSize(); ++i) EditMember(i, [](MemberRecord&) {});
  }
  // Putting the earlier flag back after the guards close means the new results alone never ask to
  // be saved.
  doc.SetModified(wasModified);
}

void OpenProject::RuleFilesChanged() {
  // An evaluation that cannot read a rule file says so through the status callback.
  bool unreadable = false;
  const auto status = state_.calc.status;
  // Any status text during the re-evaluation marks a rule file as unreadable and still reaches the
  // previous callback, which is restored right after.
  state_.calc.status = [&unreadable, status](std::string_view text) {
    unreadable = true;
    if (status) status(text);
  };
  ReevaluateMembers();
  state_.calc.status = status;
  emit ruleFilesChanged();
  // The ready message replaces an earlier error only when no evaluation reported a problem.
  if (!unreadable) ShowStatus(kStatusRuleFilesReady);
}

void OpenProject::SetCurrentMember(int index) {
  if (index < 0 || index >= state_.document.members().GetSize()) return;
  state_.document.SetCurrent(index, 0);
}

void OpenProject::SetTeachingMode(bool on) {
  // No signal is emitted when the mode is already set.
  if (state_.teachingMode == on) return;
  state_.teachingMode = on;
  emit teachingModeChanged(on);
}

void OpenProject::NotifySettingsChanged() {
  state_.calc.ageCorrection = state_.settings.ageCorrection != 0;
  emit settingsChanged();
}

void OpenProject::RecentAdd(const std::string& path) {
  Status saved = recent_.MruAdd(path);
  (void)saved;  // an unwritable MruFile.ini only loses the list for the next run
  emit recentFilesChanged();
}

void OpenProject::RecentClear() {
  Status saved = recent_.MruClear();
  (void)saved;
  emit recentFilesChanged();
}

bool OpenProject::IsTicked(int index) const {
  return index >= 0 && index < static_cast<int>(ticks_.size()) && ticks_[static_cast<std::size_t>(index)];
}

void OpenProject::SetTicked(int index, bool ticked) {
  if (index < 0 || index >= static_cast<int>(ticks_.size())) return;
  // Setting a tick to the value it already has emits nothing.
  if ((ticks_[static_cast<std::size_t>(index)] != 0) == ticked) return;
  ticks_[static_cast<std::size_t>(index)] = ticked ? 1 : 0;
  emit ticksChanged();
}

void OpenProject::SetAllTicked(bool ticked) {
  // Unlike SetTicked, this emits even when nothing changed or the list is empty.
  std::fill(ticks_.begin(), ticks_.end(), ticked ? 1 : 0);
  emit ticksChanged();
}

// Indices come out in ascending order.
std::vector<int> OpenProject::TickedMembers() const {
  std::vector<int> ticked;
  for (std::size_t i = 0; i < ticks_.size(); ++i) {
    if (ticks_[i]) ticked.push_back(static_cast<int>(i));
  }
  return ticked;
}

void OpenProject::ShowStatus(std::string_view text) {
  dialogPort_->ShowStatus(text);
  emit statusShown(StatusLine(text));
}

}  // namespace korvane
