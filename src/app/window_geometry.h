#pragma once
// Where the main window stands between runs: its geometry and the positions of its three
// splitters are kept in window.ini in the data folder. The first start, with nothing kept yet,
// fills most of the screen so the readings grid shows ten test areas.

#include <QSize>
#include <string>

class QRect;

namespace korvane {

class MainWindow;

inline constexpr char kWindowFileName[] = "window.ini";

// The size of a first start on a screen whose free area is available: nine tenths of it each
// way, so the window is large but its frame stays reachable.
QSize FirstStartSize(const QRect& available);

// Puts back what SaveWindowGeometry kept; false when nothing was kept (or it was unreadable)
// and the window keeps the first-start geometry.
bool RestoreWindowGeometry(MainWindow& frame, const std::string& dataDir);
void SaveWindowGeometry(const MainWindow& frame, const std::string& dataDir);

// A first start: the window centred on its screen at FirstStartSize.
void ApplyFirstStartGeometry(MainWindow& frame);

}  // namespace korvane
