#pragma once
// Creation of the four panes of the main window. The main frame calls only these functions,
// so a pane is replaced by editing its factory alone. Each pane sets its own objectName
// ("dlg101" ...) and follows the document through the Application's signals.

class QWidget;

namespace korvane {

class Application;

QWidget* CreateMemberDataPanel(Application& app, QWidget* parent);  // dialog 101, top
QWidget* CreateMemberListPane(Application& app, QWidget* parent);   // dialog 102, lower left
QWidget* CreateReadingsGrid(Application& app, QWidget* parent);     // dialog 103, right
QWidget* CreateBatchPanel(Application& app, QWidget* parent);       // dialog 134, lower right

}  // namespace korvane
