#pragma once
// What the core's operations need from a user interface: message boxes, file choosers and the
// status line. The GUI implements it with real dialogs, the tests with scripted answers and
// the command-line tool with stderr. Texts are UTF-8.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Question, Warning };
enum class MsgAnswer { Ok, Yes, No, Cancel };

inline constexpr std::string_view kDefaultCaption = "提示";

struct FileDialogOptions {
  std::string defaultExtension = "KVRA";
  std::string filterName = "回弹仪数据文件.KVRA";
  std::string pattern = "*.KVRA";
  bool folder = false;  // ChooseOpenFile picks a folder; the extension and filter are not used
  std::string title;    // the chooser's caption; empty for the system's own
  std::string initialPath;  // the file (folder and name) a save chooser proposes; may be empty
  std::string note;         // what the chosen file should hold, shown in the chooser; may be empty
};

class UiPort {
 public:
  virtual ~UiPort() = default;
  virtual MsgAnswer ShowMessage(std::string_view text, std::string_view caption = kDefaultCaption,
                                MsgButtons buttons = MsgButtons::Ok,
                                MsgIcon icon = MsgIcon::None,
                                MsgAnswer defaultAnswer = MsgAnswer::Ok) = 0;
  // A message with a second, smaller text that explains it (which file, what was wrong).
  // Ports without a place for it show both texts as one.
  virtual MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                          std::string_view caption = kDefaultCaption,
                                          MsgButtons buttons = MsgButtons::Ok,
                                          MsgIcon icon = MsgIcon::None) {
    std::string joined(text);
    if (!detail.empty()) {
      joined += '\n';
      joined += detail;
    }
    return ShowMessage(joined, caption, buttons, icon, MsgAnswer::Ok);
  }
  // A question whose buttons say what they do ("查看", "继续", "取消"): the index of the button
  // pressed, -1 when the box was closed without one; defaultButton answers the Enter key.
  // Ports without such buttons ask yes/no/cancel instead, Yes standing for the first button,
  // No for the second, Cancel for the third.
  virtual int ShowChoice(std::string_view text, std::string_view detail,
                         std::span<const std::string_view> buttons, int defaultButton,
                         std::string_view caption = kDefaultCaption, MsgIcon icon = MsgIcon::Warning) {
    (void)defaultButton;
    switch (ShowMessageWithDetail(text, detail, caption, MsgButtons::YesNoCancel, icon)) {
      case MsgAnswer::Yes: return buttons.size() > 0 ? 0 : -1;
      case MsgAnswer::No: return buttons.size() > 1 ? 1 : -1;
      case MsgAnswer::Cancel: return buttons.size() > 2 ? 2 : -1;
      default: return -1;
    }
  }
  virtual std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) = 0;
  virtual std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) = 0;
  // Status-line texts; the system's own begin with "\r\n=>".
  virtual void ShowStatus(std::string_view text) = 0;
};

}  // namespace korvane
