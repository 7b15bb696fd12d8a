/*
 * Builds a main window from four panes nested in three splitters, plus a status label that follows
 * the application's statusShown signal. panes_ holds the four pane widgets in F6 order.
 * FocusNextPane walks that array as a ring to move the keyboard focus.
 */
#include "app/main_frame.h"

#include <QApplication>
#include <QLabel>
#include <QSplitter>
#include <QStatusBar>

#include "app/application.h"
#include "app/pane_factory.h"

namespace korvane {
namespace {

// Initial sizes of the panes in pixels.
constexpr int kMemberPanelHeight = 130;
constexpr int kMemberListWidth = 365;
constexpr int kGridHeight = 650;
constexpr int kBatchHeight = 200;

}  // namespace

CMainFrame::CMainFrame(Application& app, QWidget* parent) : QMainWindow(parent), app_(app) {
  setObjectName("mainFrame");
  CreatePanes();
  CreateStatusBar();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreatePanes() {
  // A: member data panel above, the rest below. B: member list left, C right.
  // C: readings grid above the batch panel.
  splitterA_ = new QSplitter(Qt::Vertical, this);
  splitterA_->setObjectName("splitterA");
  splitterA_->setChildrenCollapsible(false);
  // Each pane is created with its splitter as parent and then added. The order of addWidget fixes
  // the indexes that setStretchFactor and setSizes refer to below.
  panes_[kMemberPanel] = CreateMemberDataPanel(app_, splitterA_);
  splitterA_->addWidget(panes_[kMemberPanel]);

  // B is a child of A and is added second, so it becomes index 1 of A, the part that stretches.
  splitterB_ = new QSplitter(Qt::Horizontal, splitterA_);
  splitterB_->setObjectName("splitterB");
  splitterB_->setChildrenCollapsible(false);
  splitterA_->addWidget(splitterB_);
  panes_[kMemberList] = CreateMemberListPane(app_, splitterB_);
  splitterB_->addWidget(panes_[kMemberList]);

  // C is added as the second child of B, the right side that takes the extra width.
  splitterC_ = new QSplitter(Qt::Vertical, splitterB_);
  splitterC_->setObjectName("splitterC");
  splitterC_->setChildrenCollapsible(false);
  splitterB_->addWidget(splitterC_);
  panes_[kReadingsGrid] = CreateReadingsGrid(app_, splitterC_);
  splitterC_->addWidget(panes_[kReadingsGrid]);
  panes_[kBatchPanel] = CreateBatchPanel(app_, splitterC_);
  splitterC_->addWidget(panes_[kBatchPanel]);

  // The first pane keeps its size when the window grows; the others take the rest.
  splitterA_->setStretchFactor(0, 0);
  splitterA_->setStretchFactor(1, 1);
  splitterB_->setStretchFactor(0, 0);
  splitterB_->setStretchFactor(1, 1);
  // In C the readings grid stretches and the batch panel keeps its height.
  splitterC_->setStretchFactor(0, 1);
  splitterC_->setStretchFactor(1, 0);
  // A gets 130 px for the panel and 650 + 200 = 850 px below it. B's 1000 is only a proportion for
  // the right side, which the splitter scales to the space actually available.
  splitterA_->setSizes({kMemberPanelHeight, kGridHeight + kBatchHeight});
  splitterB_->setSizes({kMemberListWidth, 1000});
  splitterC_->setSizes({kGridHeight, kBatchHeight});
  setCentralWidget(splitterA_);
}

void CMainFrame::CreateStatusBar() {
  messagePane_ = new QLabel(QStringLiteral("就绪"), this);
  messagePane_->setObjectName("statusMessage");
  statusBar()->addWidget(messagePane_, 1);
  // The label is the context object, so the connection ends when the label is destroyed.
  connect(&app_, &Application::statusShown, messagePane_,
          [this](const QString& text) { messagePane_->setText(text); });
}

void CMainFrame::FocusNextPane(int step) {
  QWidget* focus = QApplication::focusWidget();
  int current = -1;
  for (int i = 0; i < 4; ++i) {
    // Panes are siblings and none contains another, so at most one matches the focused widget.
    if (focus && (focus == panes_[i] || panes_[i]->isAncestorOf(focus))) current = i;
  }
  // With no pane focused, the first pane gets the focus. Otherwise the index wraps: from pane 0
  // with step -1, (0 - 1 + 4) % 4 = 3, the batch panel.
  int next = current < 0 ? 0 : (current + step + 4) % 4;
  panes_[next]->setFocus(Qt::OtherFocusReason);
}

}  // namespace korvane
