#pragma once
// Creation of the four panes of the main window. The main frame calls only these functions,
// so a pane is replaced by editing its factory alone. Each pane sets its own objectName
// ("dlg101" ...) and follows the document through the open project's signals.

class QWidget;

namespace korvane {

class OpenProject;

QWidget* CreateMemberDataPanel(OpenProject& app, QWidget* parent);  // dialog 101, top
QWidget* CreateMemberListPane(OpenProject& app, QWidget* parent);   // dialog 102, lower left
QWidget* CreateReadingsGrid(OpenProject& app, QWidget* parent);     // dialog 103, right
QWidget* CreateBatchPanel(OpenProject& app, QWidget* parent);       // dialog 134, lower right

}  // namespace korvane
