#pragma once
// The main window: three splitters holding the four panes, the menu, the toolbar, the status
// bar, command routing and the close prompt.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QSplitter;

namespace korvane {

class Application;

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  explicit CMainFrame(Application& app, QWidget* parent = nullptr);
  ~CMainFrame() override;

  Application& app() { return app_; }

  // The four panes, in the order of F6: member data panel, member list, readings grid,
  // batch panel.
  enum Pane { kMemberPanel = 0, kMemberList = 1, kReadingsGrid = 2, kBatchPanel = 3 };
  QWidget* pane(Pane which) const { return panes_[which]; }
  QSplitter* splitterA() const { return splitterA_; }
  QSplitter* splitterB() const { return splitterB_; }
  QSplitter* splitterC() const { return splitterC_; }

  // F6 / Shift+F6.
  void FocusNextPane(int step);

 private:
  void CreatePanes();
  void CreateStatusBar();

  Application& app_;
  QSplitter* splitterA_ = nullptr;
  QSplitter* splitterB_ = nullptr;
  QSplitter* splitterC_ = nullptr;
  std::array<QWidget*, 4> panes_{};
  QLabel* messagePane_ = nullptr;
};

}  // namespace korvane
