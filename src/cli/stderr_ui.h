#pragma once
// The command line's face of the UI port: messages and status lines go to stderr, questions
// get their default answer, file choosers cancel.

#include "document/ui_port.h"

namespace korvane {

class StderrUi : public UiPort {
 public:
  // quiet: messages are only kept (the command prints them in its own words).
  // statusLines false: status texts are dropped (a command that reports its result itself).
  explicit StderrUi(bool quiet = false, bool statusLines = true) : quiet_(quiet), statusLines_(statusLines) {}
  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions&) override { return std::nullopt; }
  void ShowStatus(std::string_view text) override;

  int messageCount() const { return messageCount_; }
  const std::string& lastMessage() const { return lastMessage_; }

 private:
  bool quiet_ = false;
  bool statusLines_ = true;
  int messageCount_ = 0;
  std::string lastMessage_;
};

}  // namespace korvane
