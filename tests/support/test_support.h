#pragma once
// Shared test helpers: temporary folders, files made by the tests, a scripted UI port.

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "document/ui_port.h"

namespace korvane::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::vector<char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<char>& bytes);
void WriteBytes(const std::string& path, const void* data, std::size_t size);

// Records every message and status text; answers questions and file choosers from scripts.
class RecordingUi : public UiPort {
 public:
  struct Message {
    std::string text;
    std::string caption;
    MsgButtons buttons;
    MsgIcon icon;
    MsgAnswer defaultAnswer = MsgAnswer::Ok;
    std::string detail;  // the smaller second text, when the message has one
  };
  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override;
  MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                  std::string_view caption, MsgButtons buttons,
                                  MsgIcon icon) override;
  // Recorded as a message (buttons YesNoCancel, the button texts in choiceButtons); answered
  // from choices, else with the default button.
  int ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                 int defaultButton, std::string_view caption, MsgIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
  void ShowStatus(std::string_view text) override;

  std::vector<Message> messages;
  std::vector<std::string> statuses;
  std::deque<MsgAnswer> answers;                      // for questions; default answer when empty
  std::deque<int> choices;                            // for ShowChoice; -1 closes the box
  std::vector<std::string> choiceButtons;             // of the latest ShowChoice
  std::deque<std::optional<std::string>> openFiles;   // nullopt = cancel
  std::deque<std::optional<std::string>> saveFiles;
  FileDialogOptions lastOpenOptions;  // what the latest open chooser was asked for
  FileDialogOptions lastSaveOptions;  // what the latest save chooser was asked for
  int openDialogs = 0;
  int saveDialogs = 0;
};

}  // namespace korvane::test
