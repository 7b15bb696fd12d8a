#pragma once
// A UI port for work that runs off the window's thread: every question and message is asked
// through the window's port on the window's thread (the work waits for the answer), status
// lines are passed on without waiting.

#include <QObject>

#include "document/ui_port.h"

namespace korvane {

class GuiThreadPort : public UiPort {
 public:
  // target lives on context's thread (the window's).
  GuiThreadPort(UiPort& target, QObject* context) : target_(target), context_(context) {}

  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon,
                        MsgAnswer defaultAnswer) override;
  MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail, std::string_view caption,
                                  MsgButtons buttons, MsgIcon icon) override;
  int ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                 int defaultButton, std::string_view caption, MsgIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
  void ShowStatus(std::string_view text) override;

 private:
  // Runs f on the window's thread and waits for it (directly when already there).
  template <class F>
  void OnGuiThread(F&& f);

  UiPort& target_;
  QObject* context_;
};

}  // namespace korvane
