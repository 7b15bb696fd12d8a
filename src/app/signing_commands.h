#pragma once
// 报告签名 and 验证报告 on the 工具 menu: the lab's signing key and switch, and checking the
// signed codes of printed pages and reports.

namespace korvane {

class OpenProject;
class MainWindow;

inline constexpr int kReportSigningCommand = 32852;
inline constexpr int kVerifyReportCommand = 32853;

// Adds both commands (objectNames "cmd32852", "cmd32853") to the window's 工具 menu.
void InstallSigningCommands(MainWindow& window, OpenProject& app);

}  // namespace korvane
