#pragma once
// The UI port with real Qt dialogs: message boxes and the file dialogs of the system (no
// question before overwriting, no read-only box, not resizable).

#include <QPointer>
#include <QWidget>

#include "document/ui_port.h"

namespace korvane {

class QtUi : public UiPort {
 public:
  void SetParentWidget(QWidget* parent) { parent_ = parent; }

  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
  // The window shows status texts itself (Application::statusShown).
  void ShowStatus(std::string_view) override {}

 private:
  std::optional<std::string> RunFileDialog(const FileDialogOptions& options, bool save);
  QPointer<QWidget> parent_;
};

// "\r\n=>text" as one status-bar line: the line breaks are dropped.
QString StatusLine(std::string_view text);

}  // namespace korvane
