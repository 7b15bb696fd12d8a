#pragma once
// The UI port with real Qt dialogs: message boxes and the file dialogs of the system (no
// read-only box, not resizable; the question before replacing a file is asked by the caller).

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "document/ui_port.h"

namespace korvane {

class QtUi : public UiPort {
 public:
  void SetParentWidget(QWidget* parent) { parent_ = parent; }
  // Where the file dialogs start: the folder of the current file, else the folder last used
  // in a file dialog, else the user's documents folder.
  void SetCurrentPathSource(std::function<std::string()> source) { currentPath_ = std::move(source); }
  QString StartFolder() const;

  MsgAnswer ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                        MsgIcon icon, MsgAnswer defaultAnswer) override;
  MsgAnswer ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                  std::string_view caption, MsgButtons buttons,
                                  MsgIcon icon) override;
  int ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                 int defaultButton, std::string_view caption, MsgIcon icon) override;
  std::optional<std::string> ChooseOpenFile(const FileDialogOptions& options) override;
  std::optional<std::string> ChooseSaveFile(const FileDialogOptions& options) override;
  // The window shows status texts itself (OpenProject::statusShown).
  void ShowStatus(std::string_view) override {}

 private:
  std::optional<std::string> RunFileDialog(const FileDialogOptions& options, bool save);
  MsgAnswer RunMessageBox(std::string_view text, std::string_view detail,
                          std::string_view caption, MsgButtons buttons, MsgIcon icon,
                          MsgAnswer defaultAnswer);
  QPointer<QWidget> parent_;
  std::function<std::string()> currentPath_;
  QString lastFolder_;
};

}  // namespace korvane
