#include "app/pane_factory.h"

#include <QWidget>

#include "app/application.h"
#include "ui/member_list_pane.h"

namespace korvane {
namespace {

// An empty pane standing in until the real one exists.
QWidget* Placeholder(const char* objectName, QWidget* parent) {
  auto* pane = new QWidget(parent);
  pane->setObjectName(QString::fromLatin1(objectName));
  pane->setFocusPolicy(Qt::StrongFocus);
  return pane;
}

}  // namespace

QWidget* CreateMemberDataPanel(Application&, QWidget* parent) {
  return Placeholder("dlg101", parent);
}

QWidget* CreateMemberListPane(Application& app, QWidget* parent) {
  return new CGJListDlg(app, parent);
}

QWidget* CreateReadingsGrid(Application&, QWidget* parent) {
  return Placeholder("dlg103", parent);
}

QWidget* CreateBatchPanel(Application&, QWidget* parent) {
  return Placeholder("dlg134", parent);
}

}  // namespace korvane
