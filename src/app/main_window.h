#pragma once
// The main window: three splitters holding the four panes, the menu with its six popups,
// the toolbar, the status bar, the accelerators, command routing (active pane, document,
// frame, application; a command nobody handles is disabled) and the close prompt.

#include <QMainWindow>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;

namespace korvane {

class OpenProject;
class PaneCommands;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(OpenProject& app, QWidget* parent = nullptr);
  ~MainWindow() override;

  OpenProject& app() { return app_; }

  // The four panes, in the order of F6.
  enum Pane { kMemberPanel = 0, kMemberList = 1, kReadingsGrid = 2, kBatchPanel = 3 };
  QWidget* pane(Pane which) const { return panes_[which]; }
  int activePane() const { return activePane_; }
  void SetActivePane(int index);
  QSplitter* splitterA() const { return splitterA_; }
  QSplitter* splitterB() const { return splitterB_; }
  QSplitter* splitterC() const { return splitterC_; }

  QAction* action(int id) const;
  QMenu* recentMenu() const { return recentMenu_; }
  QToolBar* toolbar() const { return toolbar_; }
  QLabel* statusMessage() const { return messagePane_; }

  // Offers a command along the route and runs it; false when nobody handles it or it is
  // disabled.
  bool RunCommand(int id);
  // Enabled state and check marks of every action, from the route.
  void UpdateCommandUi();

  // F6 / Shift+F6.
  void FocusNextPane(int step);

  // What ends the process after the close prompt let it go (exit code 0). Tests replace it.
  void SetProcessEnd(std::function<void(int)> end) { processEnd_ = std::move(end); }

  // Sets the document's handler of a command whose work lives outside the window (the
  // dialog commands); an empty `enabled` means always available.
  void SetDocumentCommand(int id, std::function<void()> run, std::function<bool()> enabled = {});

  // The title rule: "Korvane" or "Korvane(教学版本)", then " - " and the path when given.
  void SetTitle(const QString& title);

  // The window's size and divider positions were put back from an earlier run: the first
  // display keeps them as they are.
  void SetGeometryRestored(bool restored) { geometryRestored_ = restored; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Handler {
    std::function<void()> run;
    std::function<bool()> enabled;  // empty: always enabled
    std::function<bool()> checked;  // empty: no check mark
  };
  enum class Route { None, Pane, Document, Frame, Application };

  void CreatePanes();
  void CreateActions();
  void CreateMenus();
  void CreateToolbar();
  void CreateStatusBar();
  void RegisterHandlers();
  void RebuildRecentMenu();
  void ShowAboutBox();
  void ToggleHighlightDiscarded();
  void ToggleAgeCorrection();
  // The members a bulk command acts on: the ticked ones, else the selected rows of the list,
  // else the current member.
  std::vector<int> PointedMembers() const;
  PaneCommands* ActivePaneCommands() const;
  // The pane that handles id (the active one first), or nullptr.
  PaneCommands* PaneFor(int id) const;
  // The command's menu text without accelerator marks, to name its undo step.
  QString ActionText(int id) const;
  Route Find(int id, const Handler** handler) const;

  OpenProject& app_;
  QSplitter* splitterA_ = nullptr;
  QSplitter* splitterB_ = nullptr;
  QSplitter* splitterC_ = nullptr;
  std::array<QWidget*, 4> panes_{};
  int activePane_ = kMemberPanel;
  std::map<int, QAction*> actions_;
  std::map<int, Handler> documentHandlers_;
  std::map<int, Handler> frameHandlers_;
  std::map<int, Handler> appHandlers_;
  QMenu* recentMenu_ = nullptr;
  QToolBar* toolbar_ = nullptr;
  QLabel* messagePane_ = nullptr;
  std::function<void(int)> processEnd_;
  bool listFitted_ = false;
  bool geometryRestored_ = false;
};

}  // namespace korvane
