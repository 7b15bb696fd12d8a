/*
 * Implements the UI port with Qt message boxes and Qt's own (non-native) file dialog. Each dialog
 * is parented to the widget given by SetParentWidget, or to the active window when none was given
 * or that widget has been destroyed, since the QPointer then reads null. ShowMessage and
 * ShowMessageWithDetail share RunMessageBox, which maps the port's button sets and answers to Qt's
 * standard buttons; ShowChoice builds its own buttons and answers with an index. Both file
 * choosers share RunFileDialog, which starts in StartFolder and records lastFolder_ after each
 * accepted choice, so a later dialog starts there when no current file gives a folder.
 */
#include "ui/dialogs/qt_ui.h"

#include "ui/dialogs/dialog_controls.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

namespace korvane {
namespace {

// Ok falls out of the switch to the same QMessageBox::Ok as any other value.
QMessageBox::StandardButton ToButton(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Yes: return QMessageBox::Yes;
    case MsgAnswer::No: return QMessageBox::No;
    case MsgAnswer::Cancel: return QMessageBox::Cancel;
    case MsgAnswer::Ok: break;
  }
  return QMessageBox::Ok;
}

// Any button other than Yes, No and Cancel reads as Ok.
MsgAnswer FromButton(int button) {
  switch (button) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
  }
}

}  // namespace

MsgAnswer QtUi::ShowMessage(std::string_view text, std::string_view caption, MsgButtons buttons,
                            MsgIcon icon, MsgAnswer defaultAnswer) {
  return RunMessageBox(text, {}, caption, buttons, icon, defaultAnswer);
}

MsgAnswer QtUi::ShowMessageWithDetail(std::string_view text, std::string_view detail,
                                      std::string_view caption, MsgButtons buttons, MsgIcon icon) {
  return RunMessageBox(text, detail, caption, buttons, icon, MsgAnswer::Ok);
}

MsgAnswer QtUi::RunMessageBox(std::string_view text, std::string_view detail,
                              std::string_view caption, MsgButtons buttons, MsgIcon icon,
                              MsgAnswer defaultAnswer) {
  // The QPointer is null both when no parent was set and when the set widget has been deleted.
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(Utf8(caption));
  box.setText(Utf8(text));
  // Shown under the message, without a button to press first.
  if (!detail.empty()) box.setInformativeText(Utf8(detail));
  switch (icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::None: break;
  }
  switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // A box with only Ok makes Ok the default, whatever defaultAnswer says.
  box.setDefaultButton(ToButton(buttons == MsgButtons::Ok ? MsgAnswer::Ok : defaultAnswer));
  return FromButton(box.exec());
}

int QtUi::ShowChoice(std::string_view text, std::string_view detail, std::span<const std::string_view> buttons,
                     int defaultButton, std::string_view caption, MsgIcon icon) {
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  QMessageBox box(parent);
  box.setWindowTitle(Utf8(caption));
  box.setText(Utf8(text));
  if (!detail.empty()) box.setInformativeText(Utf8(detail));
  box.setIcon(icon == MsgIcon::Warning       ? QMessageBox::Warning
              : icon == MsgIcon::Question    ? QMessageBox::Question
              : icon == MsgIcon::Information ? QMessageBox::Information
                                             : QMessageBox::NoIcon);
  std::vector<QAbstractButton*> added;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // The last button closes the question without doing anything (Esc presses it).
    const auto role = i + 1 == buttons.size() && buttons.size() > 1 ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    QPushButton* b = box.addButton(Utf8(buttons[i]), role);
    // A defaultButton outside 0..size-1 matches no index, so no button is made the default.
    if (static_cast<int>(i) == defaultButton) box.setDefaultButton(b);
    added.push_back(b);
  }
  box.exec();
  // The answer is the index of the clicked button in the order given, or -1 when clickedButton
  // matches none of the added buttons.
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (box.clickedButton() == added[i]) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> QtUi::RunFileDialog(const FileDialogOptions& options, bool save) {
  QWidget* parent = parent_ ? parent_.data() : QApplication::activeWindow();
  QFileDialog dialog(parent);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (!options.title.empty()) dialog.setWindowTitle(Utf8(options.title));
  // Only an open dialog picks folders; a save dialog always picks a file, even with options.folder
  // set.
  if (options.folder && !save) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(Utf8(options.defaultExtension));
    // The filter reads as "name (pattern)", for example "Data (*.dat)".
    dialog.setNameFilter(Utf8(options.filterName) + " (" + Utf8(options.pattern) + ")");
  }
  // The question before replacing an existing file is the caller's (ChooseSaveTarget), so
  // that it is asked the same way with every port.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // Qt's own dialog is used, so that its layout() is a real layout the note label can be added to.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setSizeGripEnabled(false);
  if (!options.note.empty()) {
    // Below the file list, across the dialog: what the chosen file should hold.
    auto* note = new QLabel(Utf8(options.note), &dialog);
    note->setObjectName("fileDialogNote");
    note->setWordWrap(true);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      // The note takes a new row below the last one, spanning every column.
      grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    }
  }
  dialog.setDirectory(StartFolder());
  // For a save, the proposed file's folder replaces StartFolder when that folder exists, and its
  // file name is preselected either way.
  if (save && !options.initialPath.empty()) {
    const QFileInfo proposed(QString::fromStdString(options.initialPath));
    if (proposed.absoluteDir().exists()) dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // A folder choice remembers the folder itself, a file choice the folder holding it.
  lastFolder_ = options.folder ? files.front() : QFileInfo(files.front()).absolutePath();
  return files.front().toStdString();
}

// Tries the current file's folder when it exists, then lastFolder_ when it exists, then the
// Documents location, then the home folder; e.g. a current path C:/work/a.dat with C:/work present
// gives C:/work.
QString QtUi::StartFolder() const {
  if (currentPath_) {
    std::string path = currentPath_();
    if (!path.empty()) {
      QFileInfo file(QString::fromStdString(path));
      if (file.absoluteDir().exists()) return file.absolutePath();
    }
  }
  if (!lastFolder_.isEmpty() && QDir(lastFolder_).exists()) return lastFolder_;
  QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return documents.isEmpty() ? QDir::homePath() : documents;
}

std::optional<std::string> QtUi::ChooseOpenFile(const FileDialogOptions& options) {
  return RunFileDialog(options, false);
}

std::optional<std::string> QtUi::ChooseSaveFile(const FileDialogOptions& options) {
  return RunFileDialog(options, true);
}

}  // namespace korvane
