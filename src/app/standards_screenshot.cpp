#include "app/standards_screenshot.h"

#include <QApplication>
#include <QPixmap>

#include "app/application.h"
#include "ui/standards_manager_dialog.h"

namespace korvane {

bool RenderStandardsScreenshot(Application& app, const std::string& path) {
  StandardsManagerDialog dialog(app.calc(), app.ui());
  dialog.resize(1280, 900);
  dialog.SelectFile(5, QStringLiteral("Info/全国旧版.CALC"));
  dialog.ShowChartTab();
  dialog.show();
  QApplication::processEvents();
  return dialog.grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace korvane
