/*
 * Adds the standards manager command. Each trigger builds a modal dialog and forwards its
 * ruleFilesChanged signal to OpenProject::RuleFilesChanged while the dialog lives.
 */
#include "app/standards_manager_command.h"

#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "model/open_project.h"
#include "ui/dialogs/standards_manager_dialog.h"

namespace korvane {

void InstallStandardsManagerCommand(MainWindow& window, OpenProject& app) {
  auto* action = new QAction(QStringLiteral("规程管理(&G)..."), &window);
  action->setObjectName(QStringLiteral("cmd%1").arg(kStandardsManagerCommand));
  action->setStatusTip(QStringLiteral("查看各规程的换算和规程文件，导入或生成规程文件"));
  QObject::connect(action, &QAction::triggered, &window, [&window, &app] {
    StandardsManagerDialog dialog(app.calc(), app.ui(), &window);
    QObject::connect(&dialog, &StandardsManagerDialog::ruleFilesChanged, &app, &OpenProject::RuleFilesChanged);
    dialog.exec();
  });
  if (auto* tools = window.findChild<QMenu*>(QStringLiteral("menuTools"))) {
    tools->addSeparator();
    tools->addAction(action);
  }
  // Adding the action to the window keeps it reachable by object name even without the menu.
  window.addAction(action);
}

}  // namespace korvane
