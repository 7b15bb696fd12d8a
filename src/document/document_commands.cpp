#include "document/document_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "calc/evaluate_member.h"
#include "document/load_message_ui.h"
#include "document/member_edit.h"
#include "document/save_file_choice.h"
#include "records/project_fields.h"
#include "settings/password.h"
#include "settings/staff_copy.h"

namespace korvane {
namespace {

// Paths are kept absolute: the same file named relatively on the command line and absolutely
// in a chooser is one file (recent list, lock, title).
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) return path;
  return absolute.lexically_normal().string();
}

std::string FileName(std::string_view path) {
  return std::filesystem::path(path).filename().string();
}

bool SameProjectTexts(const ProjectInfo& a, const ProjectInfo& b) {
  for (const ProjectField& f : ProjectFields()) {
    if (ProjectFieldText(a, f) != ProjectFieldText(b, f)) return false;
  }
  return true;
}

bool ProjectTextsEmpty(const ProjectInfo& info) {
  for (const ProjectField& f : ProjectFields()) {
    if (!ProjectFieldText(info, f).empty()) return false;
  }
  return true;
}

std::string LocalHostName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

std::string ProjectInUseMessage(std::string_view path, const LockHolder& holder) {
  std::string text = "“" + FileName(path) + "”正在被另一个窗口使用";
  if (holder.pid > 0) {
    text += "（";
    if (!holder.host.empty() && holder.host != LocalHostName()) text += "计算机 " + holder.host + "，";
    text += "进程 " + std::to_string(holder.pid) + "）";
  }
  text += "。在这里保存会覆盖那个窗口所做的修改。";
  return text;
}

std::string NoLockMessage(std::string_view path, std::string_view reason) {
  std::string text = "无法确定“" + FileName(path) + "”是否正在被另一个窗口使用";
  if (!reason.empty()) text += "（无法建立锁定：" + std::string(reason) + "）";
  text += "。在这里保存可能会覆盖另一个窗口所做的修改。";
  return text;
}

bool LockTargetForWriting(UiPort& ui, const std::string& path, ProjectLock& lock) {
  LockHolder holder;
  switch (lock.Acquire(path, &holder)) {
    case ProjectLock::State::Acquired:
      return true;
    case ProjectLock::State::HeldElsewhere:
      ui.ShowMessage(ProjectInUseMessage(path, holder) + "\n不能保存到这个文件，请另选文件名。",
                     kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
      return false;
    case ProjectLock::State::Unavailable:
      break;
  }
  // A file not there yet is open nowhere; where it cannot be made, the write says why.
  if (!std::filesystem::is_regular_file(path)) return true;
  return ui.ShowMessage(NoLockMessage(path, lock.problem()) + "\n是否仍要保存到这个文件？",
                        kDefaultCaption, MsgButtons::YesNo, MsgIcon::Warning,
                        MsgAnswer::No) == MsgAnswer::Yes;
}

std::string ChangedOnDiskQuestion(std::string_view path) {
  return "“" + FileName(path) +
         "”在本窗口打开之后已被其他窗口或程序修改。\n"
         "是：用本窗口的数据覆盖它（那些修改将丢失）；否：另存为其他文件；取消：不保存。";
}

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
  // Yes saves as Save does: a named project to its file, only a new one asks for a name.
  if (!SaveInPlaceOrAsk()) return false;
  // Said in the status line as 保存 says it: a box here would stand between the user and the
  // file about to open.
  ui_.ShowStatus(kStatusSaved);
  return true;
}

bool DocumentCommands::LoadAndAdopt(const std::string& given) {
  const std::string path = AbsolutePath(given);
  // Another window working on the file is asked about before anything is read: writing from
  // two windows would silently throw away one window's work.
  // The same file under another name (a link, another path to its folder) is the window's
  // own as well.
  const bool ownLock = lock_.Covers(path);
  ProjectLock lock;
  bool readOnly = false;
  if (!ownLock) {
    LockHolder holder;
    const ProjectLock::State state = lock.Acquire(path, &holder);
    std::string text;
    if (state == ProjectLock::State::HeldElsewhere) {
      text = ProjectInUseMessage(path, holder);
    } else if (state == ProjectLock::State::Unavailable && std::filesystem::is_regular_file(path)) {
      // Without a lock nothing tells whether another window has it: asked as if one had.
      text = NoLockMessage(path, lock.problem());
    }
    if (!text.empty()) {
      if (ui_.ShowMessage(text + "\n是否以只读方式打开？", kDefaultCaption, MsgButtons::YesNo,
                          MsgIcon::Warning, MsgAnswer::Yes) != MsgAnswer::Yes) {
        return false;
      }
      readOnly = true;
    }
  }
  // The loader shows its own message; a failed load leaves document, path and title alone.
  LoadMessageUi loadUi(ui_, path);
  if (!state_.document.ReadMemberFile(path, false, loadUi, loadHooks())) return false;
  if (!ownLock) lock_ = std::move(lock);
  readOnly_ = readOnly;
  stamp_ = StampOf(path);
  if (hooks_.documentReplaced) hooks_.documentReplaced();
  ShowTitle();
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
  Unbind();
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
  Unbind();
  doc.SetModified(false);
  if (hooks_.documentReplaced) hooks_.documentReplaced();
  SetTitle(WindowTitle(state_.teachingMode, {}));
  return true;
}

void DocumentCommands::ShowTitle() {
  const std::string& path = state_.document.currentPath();
  SetTitle(WindowTitle(state_.teachingMode, path,
                       !path.empty() && (readOnly_ || !CanOpenForWriting(path))));
}

void DocumentCommands::BindTo(const std::string& path) {
  state_.document.SetCurrentPath(path);
  stamp_ = StampOf(path);
  ShowTitle();
}

void DocumentCommands::Unbind() {
  lock_.Release();
  stamp_.reset();
  readOnly_ = false;
  state_.document.SetCurrentPath({});
}

bool DocumentCommands::SaveToChosenFile() {
  Document& doc = state_.document;
  FileDialogOptions options;
  options.initialPath = doc.currentPath();
  auto chosen = ChooseSaveTarget(ui_, options, doc.currentPath());
  if (!chosen) return false;
  const std::string path = AbsolutePath(*chosen);
  const bool ownLock = lock_.Covers(path);
  ProjectLock lock;
  if (!ownLock && !LockTargetForWriting(ui_, path, lock)) return false;
  if (!WriteTo(path)) return false;
  if (!ownLock) lock_ = std::move(lock);
  // The save wrote a new file under the name: the lock goes with it.
  lock_.FollowSave();
  readOnly_ = false;
  BindTo(path);
  // A project saved under a name of its own is a file the user works on: reopened from the list.
  if (hooks_.recentAdd) hooks_.recentAdd(path);
  return true;
}

bool DocumentCommands::SaveInPlaceOrAsk() {
  const std::string path = state_.document.currentPath();
  // The other window may have closed the project since it was opened here.
  if (readOnly_ && !path.empty() && lock_.Acquire(path) == ProjectLock::State::Acquired) {
    readOnly_ = false;
    ShowTitle();
  }
  // No path yet, or the file is missing, read-only, or open in another window.
  if (readOnly_ || !CanOpenForWriting(path)) return SaveToChosenFile();
  if (stamp_ && StampOf(path) != stamp_) {
    MsgAnswer answer = ui_.ShowMessage(ChangedOnDiskQuestion(path), kDefaultCaption,
                                       MsgButtons::YesNoCancel, MsgIcon::Warning, MsgAnswer::Cancel);
    if (answer == MsgAnswer::Cancel) return false;
    if (answer == MsgAnswer::No) return SaveToChosenFile();
  }
  if (!WriteTo(path)) return false;
  lock_.FollowSave();
  stamp_ = StampOf(path);
  return true;
}

bool DocumentCommands::SaveDocument() {
  if (!SaveInPlaceOrAsk()) return false;
  ui_.ShowStatus(kStatusSaved);
  return true;
}

bool DocumentCommands::SaveDocumentAs() {
  if (!SaveToChosenFile()) return false;
  ui_.ShowStatus(kStatusSaved);
  return true;
}

ProjectInfo DocumentCommands::ProjectInfoToEdit() const {
  const Document& doc = state_.document;
  if (doc.currentPath().empty() && ProjectTextsEmpty(doc.project())) {
    return state_.printConfig.projectDefaults;
  }
  return doc.project();
}

void DocumentCommands::EditProjectInfo() {
  if (!hooks_.projectDialog) return;
  auto entered = hooks_.projectDialog(ProjectInfoToEdit());
  if (!entered) return;
  // 确定 without a change is not an edit.
  if (SameProjectTexts(*entered, state_.document.project())) return;
  state_.document.project() = *entered;
  state_.document.NotifyProjectChanged();
  state_.document.SetModified(true);
}

void DocumentCommands::EditStaff() {
  if (!hooks_.staffDialog) return;
  Document& doc = state_.document;
  const StaffNames before = doc.staff();
  hooks_.staffDialog();
  // The role names are part of the project like every other edit: they change the document
  // (one step of the edit history) and reach the file with the user's next save, never with
  // the dialog's 确定 or 取消.
  if (std::memcmp(&before, &doc.staff(), sizeof before) == 0) return;
  doc.SetModified(true);
  ui_.ShowStatus(kMsgStaffUnsaved);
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
  // The title keeps the open file's name under the new mode's caption.
  ShowTitle();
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
  // A save that fails or a cancelled chooser keeps the program running: ending here would
  // throw away the changes the user just asked to keep.
  if (!SaveInPlaceOrAsk()) return false;
  ui_.ShowStatus(kStatusSaved);
  return true;
}

}  // namespace korvane
