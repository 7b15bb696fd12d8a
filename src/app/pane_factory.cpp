/*
 * Each function constructs one of the four panes over the open project, parented to the given
 * widget, and returns it as a plain QWidget. Callers therefore depend on no pane's type, and the
 * parent owns the pane under Qt's parent rule.
 */
#include "app/pane_factory.h"

#include <QWidget>

#include "model/open_project.h"
#include "ui/grid/readings_grid.h"
#include "ui/panes/batch_panel.h"
#include "ui/panes/member_list_pane.h"
#include "ui/panes/member_panel.h"

namespace korvane {

QWidget* CreateMemberDataPanel(OpenProject& app, QWidget* parent) {
  return new MemberPanel(app, parent);
}

QWidget* CreateMemberListPane(OpenProject& app, QWidget* parent) {
  return new MemberListPane(app, parent);
}

QWidget* CreateReadingsGrid(OpenProject& app, QWidget* parent) {
  return new ReadingsGrid(app, parent);
}

QWidget* CreateBatchPanel(OpenProject& app, QWidget* parent) {
  return new BatchPanel(app, parent);
}

}  // namespace korvane
