/*
 * Builds the standards manager dialog and shows the installed folder names in place of the real
 * ones. It then sizes it, selects a rule file and the chart tab, shows it, and lets pending events
 * run so layout and painting settle. Finally it grabs the dialog and saves the picture through
 * SaveScreenshot.
 */
#include "app/standards_screenshot.h"

#include <QApplication>
#include <QPixmap>

#include "app/screenshot_file.h"
#include "model/open_project.h"
#include "ui/dialogs/standards_manager_dialog.h"

namespace korvane {
namespace {

constexpr const char* kInstalledAppDir = "/usr/share/korvane/";
constexpr const char* kInstalledDataDir = "~/.config/korvane/";

}  // namespace

Status RenderStandardsScreenshot(OpenProject& app, const std::string& path) {
  StandardsManagerDialog dialog(app.calc(), app.ui());
  // The picture shows the folders of an installed program, whatever machine it is made on.
  auto withSlash = [](std::string folder) {
    // Both sides are compared with a trailing slash, so "/opt/x" and "/opt/x/" both match.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
  };
  const std::string appDir = withSlash(app.appDir());
  const std::string dataDir = withSlash(app.dataDir());
  dialog.SetFolderText([appDir, dataDir](const std::string& folder) {
    if (folder == appDir) return std::string(kInstalledAppDir);
    if (folder == dataDir) return std::string(kInstalledDataDir);
    return folder;
  });
  dialog.resize(1280, 900);
  dialog.SelectFile(5, QStringLiteral("Info/全国旧版.CALC"));
  dialog.ShowChartTab();
  dialog.show();
  // Pending events are handled so the grab shows the laid-out, painted dialog.
  QApplication::processEvents();
  return SaveScreenshot(dialog.grab(), path);
}

}  // namespace korvane
