#pragma once
// 检查 on the 工具 menu (the findings list), the switch 输出前检查, and the checks that 打印,
// 打印预览 and 生成报告 run on the members they are about to use.

#include <optional>
#include <span>
#include <vector>

namespace korvane {

class OpenProject;
class FindingsDialog;
class MainWindow;

inline constexpr int kCheckCommand = 32850;
inline constexpr int kCheckPromptCommand = 32851;

// Adds 检查 (objectName "cmd32850") and 输出前检查 (objectName "cmd32851", checked while the
// question before output is asked) to the window's 工具 menu.
void InstallCheckCommands(MainWindow& window, OpenProject& app);

// The window's findings list, opened (or raised) for the given members, or for the ticked
// ones when none are given; nullptr when the application has no window.
FindingsDialog* ShowFindings(OpenProject& app, std::vector<int> members = {},
                             std::optional<int> reportFormat = std::nullopt, bool batch = false);

// The checks on the members a print or report is about to use. Unless the setting turns the
// question off, errors or warnings ask "发现N个问题": 继续 goes on (true); 查看 opens the
// findings list and 取消 stops (false).
bool CheckBeforeOutput(OpenProject& app, std::span<const int> members, std::optional<int> reportFormat,
                       bool batch);

}  // namespace korvane
