#pragma once
// The strength charts as a pane beside the readings grid: a dock (2502) on the right of the
// window with two tabs (2505), the current member's chart (2501) and the histogram of the
// batch last computed by 计算批构件 (2503). 查看 → 强度图 (cmd32844) shows and hides it;
// 计算批构件 shows it at the batch's tab. The window keeps whether it is shown, and its width,
// with its other panes between runs; a first start shows it only where the screen leaves the
// readings grid its full width.

namespace korvane {

class OpenProject;
class MainWindow;

void InstallMemberChartPane(MainWindow& window, OpenProject& app);

}  // namespace korvane
