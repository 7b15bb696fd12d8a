/*
 * Adds report signing and report verification commands. Each one opens a modal dialog that is
 * given the data folder with a trailing slash. NewCommand registers each action on the window
 * itself, so the commands exist even when no menuTools is found.
 */
#include "app/signing_commands.h"

#include <QAction>
#include <QMenu>

#include "app/main_window.h"
#include "model/open_project.h"
#include "ui/dialogs/report_signing_dialog.h"
#include "ui/dialogs/verify_report_dialog.h"

namespace korvane {
namespace {

std::string DataFolder(const OpenProject& app) {
  std::string dir = app.dataDir();
  // An empty folder stays empty; "/data" becomes "/data/".
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

QAction* NewCommand(MainWindow& window, int id, const QString& text, const QString& tip) {
  auto* action = new QAction(text, &window);
  action->setObjectName(QStringLiteral("cmd%1").arg(id));
  action->setStatusTip(tip);
  // Registering on the window keeps each action's shortcut active outside the menu.
  window.addAction(action);
  return action;
}

}  // namespace

void InstallSigningCommands(MainWindow& window, OpenProject& app) {
  QAction* signing = NewCommand(window, kReportSigningCommand, QStringLiteral("报告签名(&Q)..."),
                                QStringLiteral("查看检测单位的公钥，开关打印和报告的签名二维码"));
  QObject::connect(signing, &QAction::triggered, &window, [&window, &app] {
    ReportSigningDialog dialog(DataFolder(app), app.ui(), &window);
    dialog.exec();
  });
  QAction* verify = NewCommand(window, kVerifyReportCommand, QStringLiteral("验证报告(&V)..."),
                               QStringLiteral("检查报告或打印页上的签名二维码"));
  QObject::connect(verify, &QAction::triggered, &window, [&window, &app] {
    VerifyReportDialog dialog(DataFolder(app), app.document(), app.ui(), &window);
    dialog.exec();
  });
  // The menu entries are added only when the window has a menu named menuTools.
  if (auto* tools = window.findChild<QMenu*>(QStringLiteral("menuTools"))) {
    tools->addSeparator();
    tools->addAction(signing);
    tools->addAction(verify);
  }
}

}  // namespace korvane
