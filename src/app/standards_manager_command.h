#pragma once
// The 规程管理 command on the 工具 menu, opening the standards manager.

namespace korvane {

class OpenProject;
class MainWindow;

inline constexpr int kStandardsManagerCommand = 32820;

// Adds the command (objectName "cmd32820") to the window's 工具 menu.
void InstallStandardsManagerCommand(MainWindow& window, OpenProject& app);

}  // namespace korvane
