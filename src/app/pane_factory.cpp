#include "app/pane_factory.h"

#include <QWidget>

#include "app/application.h"
#include "ui/batch_panel.h"
#include "ui/member_list_pane.h"
#include "ui/readings_grid.h"
#include "ui/member_panel.h"

namespace korvane {

QWidget* CreateMemberDataPanel(Application& app, QWidget* parent) {
  return new MemberPanel(app, parent);
}

QWidget* CreateMemberListPane(Application& app, QWidget* parent) {
  return new MemberListPane(app, parent);
}

QWidget* CreateReadingsGrid(Application& app, QWidget* parent) {
  return new ReadingsGrid(app, parent);
}

QWidget* CreateBatchPanel(Application& app, QWidget* parent) {
  return new BatchPanel(app, parent);
}

}  // namespace korvane
