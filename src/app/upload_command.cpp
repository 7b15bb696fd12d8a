#include "app/upload_command.h"

#include "document/receive_into_project.h"
#include "document/unset_fields.h"
#include "model/open_project.h"
#include "serial/port_list.h"
#include "ui/dialogs/receive_data_dialog.h"

namespace korvane {

void RunUploadCommand(OpenProject& app, QWidget* parent) {
  const bool projectHasMembers = !IsUntouchedBlankProject(app.document());
  ReceiveDataDialog dialog(app.ui(), app.document().project(), ScanTable(SerialDeviceList()),
                           parent, {}, projectHasMembers);
  int answer = dialog.exec();
  // The port the hammer answered on is remembered whether or not the members were kept.
  if (dialog.instrumentPort() > 0) app.settings().serialPort = static_cast<uint8_t>(dialog.instrumentPort());
  if (answer != QDialog::Accepted) return;
  if (dialog.intoProject()) {
    // Into the open project: one undo step (the command's), marked modified, nothing written.
    const int added = ReceiveIntoProject(app.state(), dialog.receivedMembers(), dialog.naming());
    app.ShowStatus(ReceivedIntoProjectStatus(added));
    MemberList received;
    received.Assign(dialog.receivedMembers());
    const std::string reminder = UnsetFieldsReminder(received);
    if (!reminder.empty()) app.ui().ShowMessage(reminder, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
    return;
  }
  // Opened the way any file is opened: the question about unsaved changes first (the
  // received members are safe on disk whatever the answer), then title, status line,
  // recent files and every pane.
  app.commands().OpenRecent(dialog.savedPath());
  // Only when the received file is the open one now (the open may have been called off).
  if (app.document().currentPath() != dialog.savedPath()) return;
  const std::string reminder = UnsetFieldsReminder(app.document().members());
  if (!reminder.empty()) app.ui().ShowMessage(reminder, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
}

}  // namespace korvane
