/*
 * Puts a project-search command on the window's tools menu and keeps the catalogue entry of the
 * open project current after saves. Each trigger runs a modal ProjectSearchDialog. Its
 * openRequested signal opens the chosen path through the recent-file command, makes the found
 * member current when its index fits the newly opened document, and then closes the dialog. A
 * second connection watches modifiedChanged: when the flag turns false while a file is open, that
 * file is indexed again.
 */
#include "app/project_search_command.h"

#include <QAction>
#include <QMenu>
#include <filesystem>

#include "app/main_window.h"
#include "catalogue/catalogue_setting.h"
#include "catalogue/database.h"
#include "catalogue/indexer.h"
#include "model/open_project.h"
#include "ui/dialogs/project_search_dialog.h"

namespace korvane {
namespace {

// The saved project's entry; the catalogue is a convenience, so a failure only shows on the
// status line.
void UpdateCatalogueEntry(OpenProject& app) {
  const std::string& path = app.document().currentPath();
  // An unsaved document, or a path that no longer names a regular file, has nothing to index.
  if (path.empty() || !std::filesystem::is_regular_file(path)) return;
  const std::string url = CatalogueDatabaseUrl(app.dataDir());
  // Only the default catalogue file is checked for existence. When it is missing, no catalogue is
  // created; any other URL is always tried.
  const bool isDefaultFile = url == app.dataDir() + kCatalogueDefaultFile;
  if (isDefaultFile && !std::filesystem::exists(url)) return;
  auto db = OpenDatabase(url);
  if (!db) {
    app.ShowStatus("\r\n=>项目检索数据库: " + db.error());
    return;
  }
  CalcContext calc = app.calc();  // the window's own range and status line stay untouched
  // Clearing the status callback on the copy keeps the indexer's own progress texts off the status
  // line, while failures are still shown below.
  calc.status = nullptr;
  if (Status s = IndexProjectFile(**db, path, calc); !s) app.ShowStatus("\r\n=>项目检索数据库: " + s.error());
}

}  // namespace

void InstallProjectSearchCommand(MainWindow& window, OpenProject& app) {
  auto* action = new QAction(QStringLiteral("项目检索(&S)..."), &window);
  action->setObjectName(QStringLiteral("cmd%1").arg(kProjectSearchCommand));
  action->setStatusTip(QStringLiteral("在项目检索数据库中查找构件，双击打开所在的项目"));
  QObject::connect(action, &QAction::triggered, &window, [&window, &app] {
    ProjectSearchDialog dialog(app.dataDir(), app.calc(), &window);
    QObject::connect(&dialog, &ProjectSearchDialog::openRequested, &dialog,
                     [&app, &dialog](const QString& path, int member) {
                       // When OpenRecent reports false, the dialog stays open so another hit can
                       // be chosen.
                       if (!app.commands().OpenRecent(path.toStdString())) return;
                       // The index is checked against the document that is now open. An
                       // out-of-range or negative index leaves the current member as the open left
                       // it.
                       if (member >= 0 && member < app.document().members().GetSize()) app.SetCurrentMember(member);
                       dialog.accept();
                     });
    dialog.exec();
  });
  if (auto* tools = window.findChild<QMenu*>(QStringLiteral("menuTools"))) {
    tools->addSeparator();
    tools->addAction(action);
  }
  window.addAction(action);
  // Every change of the flag to false while a file is open is taken as a save and triggers a
  // re-index.
  QObject::connect(&app, &OpenProject::modifiedChanged, &window, [&app](bool modified) {
    if (!modified && app.fileOpened()) UpdateCatalogueEntry(app);
  });
}

}  // namespace korvane
