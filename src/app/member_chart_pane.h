#pragma once
// The member's strength chart as a pane beside the readings grid: a dock (2502) on the right
// of the window holding the chart (2501), shown and hidden with 查看 → 强度图 (cmd32844). The
// window keeps whether it is shown, and its width, with its other panes between runs.

namespace korvane {

class Application;
class MainWindow;

void InstallMemberChartPane(MainWindow& window, Application& app);

}  // namespace korvane
