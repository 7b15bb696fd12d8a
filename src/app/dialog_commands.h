#pragma once
// The commands of the main window that open dialogs: project information, people, the
// password of the teaching mode and the standard of the current member. The pane commands
// (add member, batch add, readings input, calibration, strength correction, 全部应用) open
// their dialogs from their panes.

#include <QString>

class QDialog;

namespace korvane {

class OpenProject;
class MainWindow;

// Sets the document's dialog hooks and the handlers of 32774 and 32805.
void InstallDialogCommands(MainWindow& frame, OpenProject& app);

// The dialog whose objectName is `name` ("dlg150" …), made the way its command makes it on
// the current document, not yet shown; nothing for an unknown name or one that needs a
// member when there is none. The caller owns it.
QDialog* MakeDialogByName(MainWindow& frame, OpenProject& app, const QString& name);

}  // namespace korvane
