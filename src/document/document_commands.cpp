#include "document/document_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "calc/evaluate_member.h"
#include "document/load_message_ui.h"
#include "document/member_edit.h"
#include "settings/password.h"
#include "settings/staff_copy.h"

namespace korvane {

std::string WindowTitle(bool teachingMode, std::string_view path, bool readOnly) {
  std::string title(teachingMode ? kTeachingTitle : kAppTitle);
  if (!path.empty()) {
    title += " - ";
    title += path;
    if (readOnly) title += " (只读)";
  }
  return title;
}

std::optional<std::string> DataFileFromCommandLine(std::string_view commandLine) {
  std::string_view path = commandLine;
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  constexpr std::string_view kExtension = "KVRA";
  if (path.size() < kExtension.size()) return std::nullopt;
  std::string_view tail = path.substr(path.size() - kExtension.size());
  for (std::size_t i = 0; i < kExtension.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(tail[i])) != kExtension[i]) return std::nullopt;
  }
  return std::string(path);
}

bool CanOpenForWriting(const std::string& path) {
  if (path.empty()) return false;
  // O_NONBLOCK | O_NOCTTY: a FIFO or a serial device under the name must not hold the window.
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

LoadHooks DocumentCommands::loadHooks() {
  LoadHooks hooks;
  AppState* state = &state_;
  hooks.evaluate = [state](MemberRecord& m) {
    EvaluateMember(m, kUseStoredCorrection, state->calc);
  };
  hooks.rulePass = state->calc.cache;
  hooks.staffLoaded = [state](const StaffNames& staff) {
    CopyStaffToPrintConfig(staff, state->printConfig);
  };
  return hooks;
}

void DocumentCommands::SetTitle(const std::string& title) {
  if (hooks_.setTitle) hooks_.setTitle(title);
}

bool DocumentCommands::WriteTo(const std::string& path) {
  Status written = state_.document.WriteMemberFile(path);
  if (!written) {
    // The document stays modified: nothing may look saved that is not on disk.
    std::string text(kMsgSaveFailed);
    text += "：";
    text += written.error();
    ui_.ShowMessage(text, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  state_.document.SetModified(false);
  return true;
}

bool DocumentCommands::PromptSaveChanges() {
  if (!state_.document.dataModified()) return true;
  MsgAnswer answer = ui_.ShowMessage(kMsgSavePrompt, kDefaultCaption, MsgButtons::YesNoCancel,
                                     MsgIcon::Question, MsgAnswer::Yes);
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) return true;
  // Yes always asks for a name, even for a document that has a path; the path stays.
  auto chosen = ui_.ChooseSaveFile(FileDialogOptions{});
  if (!chosen) return false;
  if (!WriteTo(*chosen)) return false;
  ui_.ShowMessage(kMsgSaved, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
  return true;
}

bool DocumentCommands::LoadAndAdopt(const std::string& path) {
  // The loader shows its own message; a failed load leaves document, path and title alone.
  LoadMessageUi loadUi(ui_, path);
  if (!state_.document.ReadMemberFile(path, false, loadUi, loadHooks())) return false;
  if (hooks_.documentReplaced) hooks_.documentReplaced();
  SetTitle(WindowTitle(state_.teachingMode, path, !CanOpenForWriting(path)));
  ui_.ShowStatus(path);
  if (hooks_.recentAdd) hooks_.recentAdd(path);
  return true;
}

bool DocumentCommands::OpenDocument() {
  if (!PromptSaveChanges()) return false;
  auto chosen = ui_.ChooseOpenFile(FileDialogOptions{});
  if (!chosen) return false;
  return OpenPath(*chosen);
}

bool DocumentCommands::OpenRecent(const std::string& path) {
  if (!PromptSaveChanges()) return false;
  return OpenPath(path);
}

bool DocumentCommands::OpenPath(const std::string& path) {
  bool batchBefore = state_.batchEnabled;
  bool openedBefore = state_.fileOpened;
  // Set before loading: the views refreshed by the load read them.
  state_.batchEnabled = true;
  state_.fileOpened = true;
  if (LoadAndAdopt(path)) return true;
  state_.batchEnabled = batchBefore;
  state_.fileOpened = openedBefore;
  return false;
}

bool DocumentCommands::OpenAtStartup(std::string_view commandLine) {
  if (auto path = DataFileFromCommandLine(commandLine)) {
    // A file given at start-up (command line, file manager) counts as opened like one chosen
    // with 打开: 计算批构件 is offered for it.
    bool batchBefore = state_.batchEnabled;
    state_.fileOpened = true;
    state_.batchEnabled = true;
    if (LoadAndAdopt(*path)) return true;
    state_.fileOpened = false;
    state_.batchEnabled = batchBefore;
  }
  ResetToStartMember(state_);
  if (hooks_.documentReplaced) hooks_.documentReplaced();
  SetTitle(WindowTitle(state_.teachingMode, {}));
  return false;
}

bool DocumentCommands::NewDocument() {
  if (!PromptSaveChanges()) return false;
  Document& doc = state_.document;
  doc.project() = ProjectInfo{};
  doc.staff() = StaffNames{};
  ResetToStartMember(state_);
  doc.NotifyProjectChanged();
  doc.SetCurrentPath({});
  doc.SetModified(false);
  if (hooks_.documentReplaced) hooks_.documentReplaced();
  SetTitle(WindowTitle(state_.teachingMode, {}));
  return true;
}

bool DocumentCommands::SaveDocument() {
  Document& doc = state_.document;
  if (CanOpenForWriting(doc.currentPath())) {
    if (!WriteTo(doc.currentPath())) return false;
  } else {
    // No path yet, or the file is missing, read-only or held elsewhere.
    auto chosen = ui_.ChooseSaveFile(FileDialogOptions{});
    if (!chosen) return false;
    if (!WriteTo(*chosen)) return false;
    // A read-only project saved under a new name: the title follows it, as later saves do.
    if (!doc.currentPath().empty()) SetTitle(WindowTitle(state_.teachingMode, *chosen));
    doc.SetCurrentPath(*chosen);
  }
  ui_.ShowStatus(kStatusSaved);
  return true;
}

bool DocumentCommands::SaveDocumentAs() {
  // The path and the title stay: a later Save writes to the previous file again.
  auto chosen = ui_.ChooseSaveFile(FileDialogOptions{});
  if (!chosen) return false;
  return WriteTo(*chosen);
}

void DocumentCommands::EditProjectInfo() {
  if (!hooks_.projectDialog) return;
  auto entered = hooks_.projectDialog(state_.printConfig.projectDefaults);
  if (!entered) return;
  state_.document.project() = *entered;
  state_.document.NotifyProjectChanged();
  state_.document.SetModified(true);
}

void DocumentCommands::EditStaff() {
  if (!hooks_.staffDialog) return;
  hooks_.staffDialog();
  SaveDocument();
}

bool DocumentCommands::ToggleTeachingMode() {
  if (!hooks_.passwordDialog) return false;
  auto entered = hooks_.passwordDialog();
  if (!entered) return false;
  // A wrong password shows nothing and changes nothing.
  if (!TypedPasswordMatches(state_.settings.password, *entered)) return false;
  state_.teachingMode = !state_.teachingMode;
  std::string_view text = state_.teachingMode ? kMsgTeachingOn : kMsgTeachingOff;
  ui_.ShowStatus(text);
  ui_.ShowMessage(text, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
  // The title carries no path until the next open.
  SetTitle(WindowTitle(state_.teachingMode, {}));
  return true;
}

bool DocumentCommands::ConfirmClose() {
  Document& doc = state_.document;
  if (!doc.dataModified()) return true;
  // Yes is the default: a reflex Enter keeps the work instead of throwing it away.
  MsgAnswer answer = ui_.ShowMessage(kMsgClosePrompt, kDefaultCaption, MsgButtons::YesNoCancel,
                                     MsgIcon::Question, MsgAnswer::Yes);
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) return true;
  if (CanOpenForWriting(doc.currentPath())) {
    // A save that fails keeps the application running so the data is not lost.
    if (!WriteTo(doc.currentPath())) return false;
  } else {
    auto chosen = ui_.ChooseSaveFile(FileDialogOptions{});
    // Cancelling the file dialog after asking to save keeps the program running: ending here
    // would throw away the changes the user just asked to keep.
    if (!chosen) return false;
    if (!WriteTo(*chosen)) return false;
  }
  ui_.ShowStatus(kStatusSaved);
  return true;
}

}  // namespace korvane
