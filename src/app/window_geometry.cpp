/*
 * Keeps the main window's geometry, the states of its three splitters and its dock layout in an
 * INI file in the data folder between runs, and sizes the window on a first start.
 * RestoreWindowGeometry reads back the keys SaveWindowGeometry writes, and the two must keep the
 * same key names. When the restore returns false, ApplyFirstStartGeometry gives the window its
 * place instead. Both the restore and the save do nothing when the data folder is empty.
 */
#include "app/window_geometry.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

#include "app/main_window.h"

namespace korvane {
namespace {

// The name is appended with no separator, so dataDir has to end in '/'.
QString WindowFile(const std::string& dataDir) {
  return QString::fromStdString(dataDir) + QString::fromLatin1(kWindowFileName);
}

}  // namespace

QSize FirstStartSize(const QRect& available) {
  // Integer division truncates: a 1920×1040 free area gives 1728×936.
  return QSize(available.width() * 9 / 10, available.height() * 9 / 10);
}

void ApplyFirstStartGeometry(MainWindow& frame) {
  // Before the window is placed it may have no screen yet, so the primary screen is used; with no
  // screen at all the window keeps its size.
  QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect available = screen->availableGeometry();
  QSize size = FirstStartSize(available);
  frame.resize(size);
  // The top-left corner is the free area's centre minus half the size, so the margins are equal on
  // each side.
  frame.move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

bool RestoreWindowGeometry(MainWindow& frame, const std::string& dataDir) {
  if (dataDir.empty()) return false;
  QSettings file(WindowFile(dataDir), QSettings::IniFormat);
  QByteArray geometry = file.value(QStringLiteral("window/geometry")).toByteArray();
  // Splitters and docks are restored only after the main geometry was, so a false return leaves
  // the window exactly as it was.
  if (geometry.isEmpty() || !frame.restoreGeometry(geometry)) return false;
  const std::pair<const char*, QSplitter*> splitters[] = {
      {"window/splitterA", frame.splitterA()},
      {"window/splitterB", frame.splitterB()},
      {"window/splitterC", frame.splitterC()}};
  for (const auto& [key, splitter] : splitters) {
    QByteArray state = file.value(QString::fromLatin1(key)).toByteArray();
    // A missing or empty key leaves that splitter as it is.
    if (!state.isEmpty()) splitter->restoreState(state);
  }
  // The docked panes (the strength chart): shown or hidden, and their sizes.
  QByteArray docks = file.value(QStringLiteral("window/docks")).toByteArray();
  if (!docks.isEmpty()) frame.restoreState(docks);
  frame.SetGeometryRestored(true);
  return true;
}

void SaveWindowGeometry(const MainWindow& frame, const std::string& dataDir) {
  if (dataDir.empty()) return;
  QSettings file(WindowFile(dataDir), QSettings::IniFormat);
  file.setValue(QStringLiteral("window/geometry"), frame.saveGeometry());
  file.setValue(QStringLiteral("window/splitterA"), frame.splitterA()->saveState());
  file.setValue(QStringLiteral("window/splitterB"), frame.splitterB()->saveState());
  file.setValue(QStringLiteral("window/splitterC"), frame.splitterC()->saveState());
  file.setValue(QStringLiteral("window/docks"), frame.saveState());
  // Writes the file now rather than leaving it until the QSettings object is destroyed.
  file.sync();
}

}  // namespace korvane
