#pragma once
// The port the open project talks through while no dialogs are installed (a project built
// without a window, a benchmark): every message is closed without an answer, as a user would
// close the box, so nothing is saved, replaced or thrown away on anyone's behalf; no file is
// chosen and status texts go only to the window's status signal.

#include "document/ui_port.h"

namespace korvane {

class UnattendedUi : public UiPort {
 public:
  MsgAnswer ShowMessage(std::string_view, std::string_view, MsgButtons buttons, MsgIcon,
                        MsgAnswer) override {
    switch (buttons) {
      case MsgButtons::Ok: return MsgAnswer::Ok;
      case MsgButtons::YesNo: return MsgAnswer::No;
      case MsgButtons::OkCancel:
      case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
  }
  int ShowChoice(std::string_view, std::string_view, std::span<const std::string_view>, int,
                 std::string_view, MsgIcon) override {
    return -1;
  }
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions&) override { return std::nullopt; }
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions&) override { return std::nullopt; }
  void ShowStatus(std::string_view) override {}
};

}  // namespace korvane
