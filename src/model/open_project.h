#pragma once
// The open project: the run's state (document, settings files, paths, switches), its edit
// path and edit history, the ticks and the current member, and the UI port the core's
// operations talk to. It turns document changes into the Qt signals the panes follow; the
// panes and the window reach each other only through it. No widget lives here: the window
// installs its real dialogs as the dialog port, tests a scripted one.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "calc/evaluate_member.h"
#include "document/app_state.h"
#include "document/document_commands.h"
#include "document/ui_port.h"
#include "model/recent_files.h"
#include "model/unattended_ui.h"
#include "records/member_record.h"

namespace korvane {

class EditHistory;

// The status line once every rule file the members load can be read again.
inline constexpr std::string_view kStatusRuleFilesReady = "\r\n=>规程文件已更新，构件已按新的规程文件重新计算。";

class OpenProject : public QObject {
  Q_OBJECT

 public:
  explicit OpenProject(QObject* parent = nullptr);
  ~OpenProject() override;

  AppState& state() { return state_; }
  Document& document() { return state_.document; }
  const Document& document() const { return state_.document; }
  SettingsRecord& settings() { return state_.settings; }
  PrintConfig& printConfig() { return state_.printConfig; }
  PeopleList& people() { return state_.people; }
  CalcContext& calc() { return state_.calc; }
  const std::string& appDir() const { return state_.appDir; }
  const std::string& dataDir() const { return state_.dataDir; }
  bool teachingMode() const { return state_.teachingMode; }
  bool fileOpened() const { return state_.fileOpened; }
  bool batchEnabled() const { return state_.batchEnabled; }

  // The port for message boxes, file choosers and status texts. Status texts also reach
  // the window through statusShown. The window sets its real dialogs, tests a scripted port;
  // without one (or after SetDialogPort(nullptr)) nobody answers (see unattended_ui.h).
  UiPort& ui();
  void SetDialogPort(UiPort* port);
  UiPort* dialogPort() const { return dialogPort_; }

  // The edit pattern: copy member index, apply change, evaluate, store, mark modified,
  // notify (memberChanged follows from the document).
  void EditMember(int index, const std::function<void(MemberRecord&)>& change,
                  int request = kUseStoredCorrection);
  void EditCurrentMember(const std::function<void(MemberRecord&)>& change);
  // Evaluates every member again with the rule files as they are now (after rule files were
  // imported or written), as opening the file would: results only, so neither an edit step
  // nor a change that asks to be saved.
  void ReevaluateMembers();
  // Rule files were imported, written or removed: every member is evaluated again, the views
  // mark their standard lists again (ruleFilesChanged), and when every rule file the members
  // load can be read the status line says so in place of an earlier "读取规程文件…错误。".
  void RuleFilesChanged();
  // Makes member index current (views follow through currentMemberChanged).
  void SetCurrentMember(int index);

  void SetTeachingMode(bool on);
  // After the document commands switched the mode themselves.
  void NotifyTeachingModeChanged() { emit teachingModeChanged(state_.teachingMode); }
  // Keeps the evaluation's age-correction switch in step with the settings record and tells
  // the views that a setting they show changed.
  void NotifySettingsChanged();

  void ShowStatus(std::string_view text);

  // Undo and redo of every change of the document (see edit_history.h).
  EditHistory& history() { return *history_; }

  // The document's own commands (open, save, prompts, teaching mode, close prompt).
  DocumentCommands& commands() { return *commands_; }
  LoadHooks loadHooks() { return commands_->loadHooks(); }

  // The recent-file list (MruFile.ini in the data folder).
  MruList& recentFiles() { return recent_; }
  void RecentAdd(const std::string& path);
  void RecentClear();

  // Ticks of the member list: the members chosen for batch evaluation, reports, printing
  // and 另存选中构件. They belong to the list, not to the records, and every rebuild of the
  // list (load, delete, batch add) clears them.
  bool IsTicked(int index) const;
  void SetTicked(int index, bool ticked);
  void SetAllTicked(bool ticked);
  std::vector<int> TickedMembers() const;

 signals:
  void documentReset();             // the member list was replaced (open, delete, batch add)
  void membersAdded(int first);     // members appended from index first on
  void memberChanged(int index);    // one member's record changed
  void membersRemoved(int index);   // a member was removed at index
  void projectChanged();            // project information or personnel names
  void currentMemberChanged(int index);
  void modifiedChanged(bool modified);
  void pathChanged();
  void settingsChanged();           // tarn.ini or print configuration switches shown by views
  void teachingModeChanged(bool on);
  void statusShown(const QString& text);  // one line, without the leading line break
  void recentFilesChanged();
  void ticksChanged();
  void ruleFilesChanged();  // rule files were added, replaced or removed
  // Another document took the place of this one (open, recent file, start-up file, new).
  void documentReplaced();

 private:
  class ProjectUi;
  void OnDocumentChange(DocumentChange change, int index);

  AppState state_;
  UnattendedUi unattended_;
  UiPort* dialogPort_ = &unattended_;
  std::unique_ptr<ProjectUi> projectUi_;
  std::unique_ptr<DocumentCommands> commands_;
  EditHistory* history_ = nullptr;
  MruList recent_;
  std::vector<char> ticks_;
};

}  // namespace korvane
