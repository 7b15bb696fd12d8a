#pragma once
// The 项目检索 command on the 工具 menu, and the catalogue entry of a project kept in step when
// the window saves it.

namespace korvane {

class OpenProject;
class MainWindow;

inline constexpr int kProjectSearchCommand = 32830;

// Adds the command (objectName "cmd32830") to the window's 工具 menu; a double-click on a found
// member opens its project (asking to save changes first) at that member. After each save the
// saved file is indexed again when a catalogue exists (a server is set, or the default file is
// there).
void InstallProjectSearchCommand(MainWindow& window, OpenProject& app);

}  // namespace korvane
