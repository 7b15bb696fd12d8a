#include "app/pane_factory.h"

#include <QWidget>

#include "app/application.h"
#include "ui/gj_batch.h"
#include "ui/member_list_pane.h"
#include "ui/tarn_data_dlg.h"
#include "ui/tarn_view.h"

namespace korvane {

QWidget* CreateMemberDataPanel(Application& app, QWidget* parent) {
  return new CTarnView(app, parent);
}

QWidget* CreateMemberListPane(Application& app, QWidget* parent) {
  return new CGJListDlg(app, parent);
}

QWidget* CreateReadingsGrid(Application& app, QWidget* parent) {
  return new CTarnDataDlg(app, parent);
}

QWidget* CreateBatchPanel(Application& app, QWidget* parent) {
  return new CGJBatch(app, parent);
}

}  // namespace korvane
