#pragma once
// The commands that act on the whole document: open, recent files, save, save as, the prompt
// for unsaved changes, project information, personnel, the teaching-mode switch and the close
// prompt. They talk to the user only through the UI port and the shell hooks, so every path
// runs in tests with scripted answers.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/app_state.h"
#include "document/document.h"
#include "document/file_stamp.h"
#include "document/project_lock.h"
#include "document/ui_port.h"
#include "records/project_info.h"

namespace korvane {

inline constexpr std::string_view kAppTitle = "Korvane";
inline constexpr std::string_view kTeachingTitle = "Korvane(教学版本)";
inline constexpr std::string_view kMsgSavePrompt = "文件内容已被修改，是否保存？";
inline constexpr std::string_view kMsgClosePrompt = "当前数据已修改，是否保存?";
inline constexpr std::string_view kMsgSaved = "保存成功。";
inline constexpr std::string_view kMsgSaveFailed = "保存失败";
inline constexpr std::string_view kStatusSaved = "\r\n=>数据保存成功。";
inline constexpr std::string_view kMsgTeachingOn = "密码输入正确，进入教学版本！";
inline constexpr std::string_view kMsgTeachingOff = "密码输入正确，退出教学版本！";
inline constexpr std::string_view kStaffCaption = "人员信息";
inline constexpr std::string_view kMsgStaffUnsaved =
    "检测人、计算人、审核人等人员的分工保存在工程数据文件中：已记入当前工程，保存工程时一并保存。";

// "“name”正在被另一个窗口使用（进程 N，主机 H）。" and what saving there would do.
std::string ProjectInUseMessage(std::string_view path, const LockHolder& holder);
// "无法确定“name”是否正在被另一个窗口使用（无法建立锁定：reason）。" and what saving there
// could do.
std::string NoLockMessage(std::string_view path, std::string_view reason);
// Before a project file is written that is not the window's own: takes its lock into `lock`
// for the time of the write. A file another window has open is refused with the message;
// an existing file whose lock cannot be had is written only after a question (default 否).
// False: write nothing.
bool LockTargetForWriting(UiPort& ui, const std::string& path, ProjectLock& lock);
// The question when the document's file was written by someone else since it was read.
std::string ChangedOnDiskQuestion(std::string_view path);

// "Korvane" or "Korvane(教学版本)", followed by " - " and the path when one is given.
std::string WindowTitle(bool teachingMode, std::string_view path, bool readOnly = false);

// What the document commands need from the window around them. Every hook may be empty:
// an empty dialog hook means the dialog is not available (the command does nothing).
struct ShellHooks {
  std::function<void(const std::string& title)> setTitle;
  std::function<void(const std::string& path)> recentAdd;
  // Project-information dialog: shows `start` (see ProjectInfoToEdit); returns the values on
  // 确定.
  std::function<std::optional<ProjectInfo>(const ProjectInfo& start)> projectDialog;
  // Personnel dialog; ends either way.
  std::function<void()> staffDialog;
  // Password dialog: the text entered (UTF-8) on 确定, nothing when cancelled.
  std::function<std::optional<std::string>()> passwordDialog;
  // Another document took this one's place (open, recent file, start-up file, new): what was
  // shown or remembered of the old one no longer applies.
  std::function<void()> documentReplaced;
};

// A command line names a member data file when, with one pair of enclosing quotation marks
// removed, it ends in "KVRA" (any letter case). Returns that path.
std::optional<std::string> DataFileFromCommandLine(std::string_view commandLine);

// True when path can be opened for reading and writing (an existing, writable file).
bool CanOpenForWriting(const std::string& path);

class DocumentCommands {
 public:
  DocumentCommands(AppState& state, UiPort& ui, ShellHooks hooks)
      : state_(state), ui_(ui), hooks_(std::move(hooks)) {}

  // The loader's hooks: every member is evaluated, the personnel names go to the print
  // configuration.
  LoadHooks loadHooks();

  // Asks about unsaved changes; false when the caller must not go on.
  bool PromptSaveChanges();
  bool OpenDocument();
  bool OpenRecent(const std::string& path);
  // Start-up: opens the file named on the command line, or starts with the single member
  // "构件1" when there is none or it cannot be loaded.
  bool OpenAtStartup(std::string_view commandLine);
  // 新建: after the prompt for unsaved changes, an empty project with the single member
  // "构件1", no path and nothing modified, as start-up without a file begins.
  bool NewDocument();
  bool SaveDocument();
  // Writes the document to a chosen file and from then on works on that file: title, lock,
  // later saves.
  bool SaveDocumentAs();
  // What the project-information dialog starts from: the open document's own information;
  // only a new project (no file yet) with no information at all starts from the defaults
  // stored in the print configuration.
  ProjectInfo ProjectInfoToEdit() const;
  void EditProjectInfo();
  // The personnel dialog: a change of the role names is an edit of the document (modified, one
  // undo step); the project file is written only by the user's save.
  void EditStaff();
  // True when the password matched and the mode was switched.
  bool ToggleTeachingMode();
  // Close request: true when the process is to end, false to keep running.
  bool ConfirmClose();

  bool hasProjectDialog() const { return static_cast<bool>(hooks_.projectDialog); }
  bool hasStaffDialog() const { return static_cast<bool>(hooks_.staffDialog); }
  ShellHooks& hooks() { return hooks_; }

 private:
  // Loads path replacing the document; on success adopts it (title, status, recent list).
  bool LoadAndAdopt(const std::string& path);
  // Open and recent files after the prompt: flags, load, adopt.
  bool OpenPath(const std::string& path);
  // Writes the document to path; a failure is reported and leaves dataModified set.
  bool WriteTo(const std::string& path);
  // Saves to the document's own file; asks for a name when there is none, it cannot be
  // written or it is open in another window; asks before writing over changes made on disk
  // by someone else.
  bool SaveInPlaceOrAsk();
  // Asks for a name (and before replacing an existing file), writes there and works on that
  // file from then on.
  bool SaveToChosenFile();
  // The document now works on path: title, path, stamp.
  void BindTo(const std::string& path);
  // No file any more (new document, start member).
  void Unbind();
  void ShowTitle();
  void SetTitle(const std::string& title);

  AppState& state_;
  UiPort& ui_;
  ShellHooks hooks_;
  ProjectLock lock_;
  std::optional<FileStamp> stamp_;  // the file as last read or written here
  bool readOnly_ = false;
};

}  // namespace korvane
