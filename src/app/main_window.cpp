/*
 * Builds the main window and routes every command id to whatever handles it. The constructor
 * creates the panes, one QAction per command id, the menus, the installed command groups, the
 * toolbar and the status bar, then fills the handler tables. Project, history and clipboard
 * signals are connected to UpdateCommandUi, so enabled and checked states stay current. A command
 * goes first to a pane that handles it (the active pane before the others), then to the document,
 * frame and application handler maps in that order. RunCommand wraps each run except undo and redo
 * in one EditHistory step named after the action's text.
 */
#include "app/main_window.h"
#include "app/member_chart_pane.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QShowEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include "app/about_box.h"
#include "app/check_commands.h"
#include "app/dialog_commands.h"
#include "app/pane_factory.h"
#include "app/print_commands.h"
#include "app/project_search_command.h"
#include "app/report_commands.h"
#include "app/signing_commands.h"
#include "app/standards_manager_command.h"
#include "app/toolbar_icons.h"
#include "app/upload_command.h"
#include "app/window_geometry.h"
#include "document/area_completion.h"
#include "document/readings_import.h"
#include "model/command_ids.h"
#include "model/command_table.h"
#include "model/edit_history.h"
#include "model/open_project.h"
#include "model/pane_commands.h"
#include "ui/common/member_clipboard.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/panes/member_list_pane.h"

namespace korvane {
namespace {

using namespace cmd;

// Initial sizes of the panes in pixels.
constexpr int kMemberPanelHeight = 130;
constexpr int kMemberListWidth = 365;
constexpr int kGridHeight = 650;
constexpr int kBatchHeight = 200;

// Commands that get an action: the command table, the recent-file slots.
std::vector<int> ActionIds() {
  std::vector<int> ids;
  for (const auto& c : AllCommandTexts()) ids.push_back(c.id);
  for (int id = kRecent1; id <= kRecent4; ++id) ids.push_back(id);
  // Redo is appended separately so that it always gets an action. CreateActions skips an id that
  // is already present, so listing it twice does no harm.
  for (int id : {kRedo}) ids.push_back(id);
  return ids;
}

}  // namespace

MainWindow::MainWindow(OpenProject& app, QWidget* parent)
    : QMainWindow(parent), app_(app), processEnd_([](int code) { QCoreApplication::exit(code); }) {
  setObjectName("mainFrame");
  setWindowIcon(ApplicationIcon());
  CreatePanes();
  // Menus and toolbar look up actions with actions_.at, which throws on a missing id, so
  // CreateActions must run before them.
  CreateActions();
  CreateMenus();
  InstallStandardsManagerCommand(*this, app_);
  InstallProjectSearchCommand(*this, app_);
  InstallCheckCommands(*this, app_);
  InstallMemberChartPane(*this, app_);
  InstallSigningCommands(*this, app_);
  CreateToolbar();
  CreateStatusBar();
  // Fills the handler maps. InstallDialogCommands then adds two more document handlers through
  // SetDocumentCommand, which needs the maps and actions to exist.
  RegisterHandlers();

  ShellHooks& hooks = app_.commands().hooks();
  // The command layer sets titles through this hook, and SetTitle appends the modified marker.
  hooks.setTitle = [this](const std::string& title) { SetTitle(QString::fromStdString(title)); };
  InstallDialogCommands(*this, app_);

  connect(&app_, &OpenProject::recentFilesChanged, this, &MainWindow::RebuildRecentMenu);
  // Focus moving into a pane, or into any widget inside it, makes that pane active. PaneFor asks
  // the active pane first.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    for (int i = 0; i < 4; ++i) {
      if (now && (now == panes_[i] || panes_[i]->isAncestorOf(now))) SetActivePane(i);
    }
  });
  // Availability follows everything that can change it.
  for (auto signal : {&OpenProject::documentReset, &OpenProject::pathChanged,
                      &OpenProject::settingsChanged, &OpenProject::ticksChanged,
                      &OpenProject::projectChanged}) {
    connect(&app_, signal, this, &MainWindow::UpdateCommandUi);
  }
  connect(&app_, &OpenProject::teachingModeChanged, this, &MainWindow::UpdateCommandUi);
  connect(&app_, &OpenProject::currentMemberChanged, this, &MainWindow::UpdateCommandUi);
  connect(&app_, &OpenProject::modifiedChanged, this, &MainWindow::UpdateCommandUi);
  connect(&app_, &OpenProject::ticksChanged, this, &MainWindow::UpdateCommandUi);
  // The title's [*] shows the modified flag, which follows the undo history.
  connect(&app_, &OpenProject::modifiedChanged, this, &QWidget::setWindowModified);
  // Undo and redo availability follows the history, and clipboard changes decide whether Paste is
  // enabled.
  connect(&app_.history(), &EditHistory::changed, this, &MainWindow::UpdateCommandUi);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::UpdateCommandUi);
  // The title, recent menu and enabled states are set once here, because the signals above fire
  // only on later changes.
  SetTitle(Utf8(kAppTitle));
  RebuildRecentMenu();
  UpdateCommandUi();
}

MainWindow::~MainWindow() {
  // The panes go first; nothing routed to them may run while they are destroyed.
  disconnect(qApp, nullptr, this, nullptr);
}

void MainWindow::CreatePanes() {
  // A: member data panel above, the rest below. B: member list left, C right.
  // C: readings grid above the batch panel.
  splitterA_ = new QSplitter(Qt::Vertical, this);
  splitterA_->setObjectName("splitterA");
  splitterA_->setChildrenCollapsible(false);
  panes_[kMemberPanel] = CreateMemberDataPanel(app_, splitterA_);
  splitterA_->addWidget(panes_[kMemberPanel]);

  splitterB_ = new QSplitter(Qt::Horizontal, splitterA_);
  splitterB_->setObjectName("splitterB");
  splitterB_->setChildrenCollapsible(false);
  splitterA_->addWidget(splitterB_);
  panes_[kMemberList] = CreateMemberListPane(app_, splitterB_);
  splitterB_->addWidget(panes_[kMemberList]);

  splitterC_ = new QSplitter(Qt::Vertical, splitterB_);
  splitterC_->setObjectName("splitterC");
  splitterC_->setChildrenCollapsible(false);
  splitterB_->addWidget(splitterC_);
  panes_[kReadingsGrid] = CreateReadingsGrid(app_, splitterC_);
  splitterC_->addWidget(panes_[kReadingsGrid]);
  panes_[kBatchPanel] = CreateBatchPanel(app_, splitterC_);
  splitterC_->addWidget(panes_[kBatchPanel]);

  // The member panel and the member list keep their size when the window grows.
  splitterA_->setStretchFactor(0, 0);
  splitterA_->setStretchFactor(1, 1);
  splitterB_->setStretchFactor(0, 0);
  splitterB_->setStretchFactor(1, 1);
  splitterC_->setStretchFactor(0, 1);
  splitterC_->setStretchFactor(1, 0);
  splitterA_->setSizes({kMemberPanelHeight, kGridHeight + kBatchHeight});
  splitterB_->setSizes({kMemberListWidth, 1000});
  splitterC_->setSizes({kGridHeight, kBatchHeight});
  setCentralWidget(splitterA_);
}

void MainWindow::CreateActions() {
  for (int id : ActionIds()) {
    // An id listed twice gets a single action.
    if (actions_.count(id)) continue;
    auto* a = new QAction(this);
    // Named cmd followed by the id, so each action can be found by its command id.
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    if (const CommandText* text = FindCommandText(id)) {
      QString menuText = Utf8(text->menuText);
      // The accelerator shown after the tab is set as the action's shortcut instead.
      menuText = menuText.section(QLatin1Char('\t'), 0, 0);
      a->setText(menuText.isEmpty() ? Utf8(text->tooltip) : menuText);
      if (!text->tooltip.empty()) a->setToolTip(Utf8(text->tooltip));
      if (!text->prompt.empty()) a->setStatusTip(Utf8(text->prompt));
    }
    QIcon icon = CommandIcon(id);
    if (!icon.isNull()) a->setIcon(icon);
    // Every action only calls RunCommand. Enabling and routing are decided there and in
    // UpdateCommandUi.
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
    actions_[id] = a;
    addAction(a);  // shortcuts work also for commands without a menu item
  }
  auto keys = [this](int id, std::initializer_list<QKeySequence> seqs) {
    // at throws for an id without an action, so every id given keys here must come from ActionIds.
    actions_.at(id)->setShortcuts(QList<QKeySequence>(seqs));
    // The window-wide context makes each key work whichever pane has the focus.
    actions_.at(id)->setShortcutContext(Qt::WindowShortcut);
  };
  keys(kOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)});
  keys(kSave, {QKeySequence(Qt::CTRL | Qt::Key_S)});
  keys(kPrint, {QKeySequence(Qt::CTRL | Qt::Key_P)});
  keys(kCopy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)});
  keys(kNextPane, {QKeySequence(Qt::Key_F6)});
  keys(kPrevPane, {QKeySequence(Qt::SHIFT | Qt::Key_F6)});
  keys(kNew, {QKeySequence(Qt::CTRL | Qt::Key_N)});
  keys(kUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)});
  keys(kRedo, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  keys(kCut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X)});
  keys(kPaste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
  // These four show a check mark. The checked functions of their handlers set its state in
  // UpdateCommandUi.
  for (int id : {kViewToolbar, kViewStatusBar, kHighlightDiscarded, kAgeCorrection}) {
    actions_.at(id)->setCheckable(true);
  }
}

void MainWindow::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName("menu128");
  auto add = [this](QMenu* menu, int id) { menu->addAction(actions_.at(id)); };

  QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName("menuFile");
  add(file, kNew);
  add(file, kOpen);
  add(file, kSave);
  add(file, kSaveAs);
  file->addSeparator();
  add(file, kPrint);
  add(file, kPrintPreview);
  add(file, kPrintSetup);
  file->addSeparator();
  recentMenu_ = file->addMenu(QStringLiteral("最近数据文件"));  // the ninth item
  recentMenu_->setObjectName("menuRecent");
  // The menu holds only the clear action at first. RebuildRecentMenu inserts the file actions
  // above it.
  add(recentMenu_, kClearRecent);
  file->addSeparator();
  add(file, kExit);

  QMenu* edit = bar->addMenu(QStringLiteral("编辑(&E)"));
  edit->setObjectName("menuEdit");
  add(edit, kUndo);
  add(edit, kRedo);
  edit->addSeparator();
  add(edit, kCopy);
  add(edit, kPaste);
  edit->addSeparator();
  add(edit, kDeleteMembers);
  add(edit, kToggleTeaching);
  add(edit, kStaff);
  QMenu* complete = edit->addMenu(QStringLiteral("补全构件测区"));
  complete->setObjectName("menuCompleteAreas");
  add(complete, kComplete10);
  add(complete, kComplete15);
  add(complete, kComplete20);
  edit->addSeparator();
  add(edit, kImportReadings);
  add(edit, kPasteReadings);

  // Every command of the toolbar and the context menus has its place here too, so that the
  // keyboard reaches each of them (Alt and the letter, then the arrows).
  QMenu* members = bar->addMenu(QStringLiteral("构件(&M)"));
  members->setObjectName("menuMembers");
  add(members, kAddMember);
  add(members, kBatchAdd);
  add(members, kRenameMember);
  members->addSeparator();
  add(members, kTickAll);
  add(members, kToggleTicks);
  members->addSeparator();
  add(members, kImportFile);
  add(members, kSaveTicked);
  members->addSeparator();
  add(members, kProjectInfo);
  add(members, kChooseStandard);
  add(members, kDefaultStandardCmd);

  QMenu* areas = bar->addMenu(QStringLiteral("测区(&A)"));
  areas->setObjectName("menuAreas");
  add(areas, kAddArea);
  add(areas, kDeleteArea);
  add(areas, kAdd5Areas);
  add(areas, kAdd10Areas);
  add(areas, kAdd20Areas);
  areas->addSeparator();
  add(areas, kReadingsInput);

  QMenu* view = bar->addMenu(QStringLiteral("查看(&V)"));
  view->setObjectName("menuView");
  add(view, kViewToolbar);
  add(view, kViewStatusBar);
  view->addSeparator();
  add(view, kHighlightDiscarded);
  add(view, kAgeCorrection);
  view->addSeparator();
  add(view, kNextPane);
  add(view, kPrevPane);

  QMenu* tools = bar->addMenu(QStringLiteral("工具(&T)"));
  tools->setObjectName("menuTools");
  add(tools, kStrengthCorrection);
  add(tools, kCalibration);
  tools->addSeparator();
  add(tools, kUpload);
  tools->addSeparator();
  add(tools, kMakeReport);
  add(tools, kRunReportProgram);

  QMenu* calc = bar->addMenu(QStringLiteral("计算(&C)"));
  calc->setObjectName("menuCalc");
  add(calc, kBatchEvaluate);

  QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
  help->setObjectName("menuHelp");
  add(help, kAbout);
  add(help, kUpgrade);

  // Menus show what is available at the moment they open.
  for (QMenu* menu : {file, recentMenu_, edit, complete, members, areas, view, tools, calc, help}) {
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::UpdateCommandUi);
  }
}

void MainWindow::CreateToolbar() {
  toolbar_ = addToolBar(QStringLiteral("工具栏"));
  toolbar_->setObjectName("toolbar128");
  toolbar_->setIconSize(QSize(16, 16));
  toolbar_->setAllowedAreas(Qt::AllToolBarAreas);
  for (int id : ToolbarLayout()) {
    // ToolbarLayout uses id 0 to mark a separator.
    if (id == 0) {
      toolbar_->addSeparator();
    } else {
      toolbar_->addAction(actions_.at(id));
    }
  }
}

void MainWindow::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusBar");
  messagePane_ = new QLabel(QStringLiteral("就绪"), this);
  messagePane_->setObjectName("statusMessage");
  bar->addWidget(messagePane_, 1);
  // Keyboard lock states are not observable here; the indicators show their names greyed.
  const std::pair<const char*, const char*> indicators[] = {
      {"indicatorCaps", "大写"}, {"indicatorNum", "数字"}, {"indicatorScroll", "滚动"}};
  for (const auto& [name, text] : indicators) {
    auto* label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QString::fromLatin1(name));
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
  // The status label shows every text the project sends with statusShown.
  connect(&app_, &OpenProject::statusShown, messagePane_,
          [this](const QString& text) { messagePane_->setText(text); });
}

void MainWindow::RegisterHandlers() {
  DocumentCommands& doc = app_.commands();
  // A handler holds run, enabled and checked. An empty enabled counts as always enabled, and an
  // empty checked leaves the action's check state alone.
  auto always = [] { return true; };
  // Document.
  documentHandlers_[kNew] = {[&doc] { doc.NewDocument(); }, always, {}};
  auto hasCurrent = [this] { return app_.document().hasCurrentMember(); };
  documentHandlers_[kCopy] = {[this] { CopyCurrentMember(app_); }, hasCurrent, {}};
  // Paste is enabled by the clipboard contents, so the clipboard connection in the constructor
  // refreshes it.
  documentHandlers_[kPaste] = {[this] { PasteMembers(app_); }, [] { return ClipboardHoldsMembers(); }, {}};
  documentHandlers_[kUndo] = {[this] { app_.history().Undo(); },
                              [this] { return app_.history().CanUndo(); }, {}};
  documentHandlers_[kRedo] = {[this] { app_.history().Redo(); },
                              [this] { return app_.history().CanRedo(); }, {}};
  documentHandlers_[kOpen] = {[&doc] { doc.OpenDocument(); }, always, {}};
  documentHandlers_[kSave] = {[&doc] { doc.SaveDocument(); }, always, {}};
  documentHandlers_[kSaveAs] = {[&doc] { doc.SaveDocumentAs(); }, always, {}};
  for (int id = kRecent1; id <= kRecent4; ++id) {
    // Slot 0 belongs to kRecent1, up to slot 3 for kRecent4.
    int slot = id - kRecent1;
    documentHandlers_[id] = {
        [this, &doc, slot] {
          // Copied: opening rotates the list.
          std::string path = app_.recentFiles().slot(slot);
          if (!path.empty()) doc.OpenRecent(path);
        },
        [this, slot] { return slot < app_.recentFiles().count(); }, {}};
  }
  documentHandlers_[kMakeReport] = {[this] { RunReportCommand(app_, this, OpenWithDesktop); }, always, {}};
  frameHandlers_[kRunReportProgram] = {[this] { OpenReportTool(app_); }, always, {}};
  documentHandlers_[kClearRecent] = {[this] { app_.RecentClear(); }, always, {}};
  documentHandlers_[kToggleTeaching] = {[this, &doc] {
                                          // Listeners are told only when ToggleTeachingMode
                                          // reports a change.
                                          if (doc.ToggleTeachingMode()) app_.NotifyTeachingModeChanged();
                                        },
                                        always, {}};
  documentHandlers_[kProjectInfo] = {[&doc] { doc.EditProjectInfo(); },
                                     [&doc] { return doc.hasProjectDialog(); }, {}};
  documentHandlers_[kStaff] = {[&doc] { doc.EditStaff(); },
                               [&doc] { return doc.hasStaffDialog(); }, {}};

  // Frame.
  frameHandlers_[kExit] = {[this] { close(); }, always, {}};
  frameHandlers_[kNextPane] = {[this] { FocusNextPane(1); }, always, {}};
  frameHandlers_[kPrevPane] = {[this] { FocusNextPane(-1); }, always, {}};
  // Flips the current visibility. checked reports the visibility, so the menu tick matches the
  // window.
  frameHandlers_[kViewToolbar] = {[this] { toolbar_->setVisible(toolbar_->isHidden()); }, always,
                                  [this] { return !toolbar_->isHidden(); }};
  frameHandlers_[kViewStatusBar] = {
      [this] { statusBar()->setVisible(statusBar()->isHidden()); }, always,
      [this] { return !statusBar()->isHidden(); }};
  // Each target is captured by value (10, 15 or 20 areas) and applied to the members
  // PointedMembers chooses.
  for (auto [id, target] : {std::pair{kComplete10, 10}, {kComplete15, 15}, {kComplete20, 20}}) {
    frameHandlers_[id] = {[this, target] { CompleteAreasCommand(app_.state(), app_.ui(), target, PointedMembers()); },
                          always, {}};
  }
  frameHandlers_[kImportReadings] = {[this] { ImportReadingsFromFile(app_.state(), app_.ui()); },
                                     hasCurrent, {}};
  frameHandlers_[kPasteReadings] = {
      [this] { ImportReadings(app_.state(), app_.ui(), QGuiApplication::clipboard()->text().toStdString()); },
      hasCurrent, {}};
  frameHandlers_[kHighlightDiscarded] = {[this] { ToggleHighlightDiscarded(); }, always,
                                         [this] { return app_.settings().highlightDiscarded != 0; }};
  frameHandlers_[kUpload] = {[this] { RunUploadCommand(app_, this); }, always, {}};
  frameHandlers_[kAgeCorrection] = {[this] { ToggleAgeCorrection(); }, always,
                                    [this] { return app_.settings().ageCorrection != 0; }};

  // Application.
  appHandlers_[kAbout] = {[this] { ShowAboutBox(); }, always, {}};

  // Print commands add their own entries to the handler maps.
  RegisterPrintCommands(*this);
}

QAction* MainWindow::action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::SetActivePane(int index) {
  // Out-of-range indexes and a repeat of the same pane return early, which avoids a full
  // UpdateCommandUi on every focus move inside one pane.
  if (index < 0 || index > 3 || index == activePane_) return;
  activePane_ = index;
  UpdateCommandUi();
}

PaneCommands* MainWindow::ActivePaneCommands() const {
  if (activePane_ < 0 || activePane_ > 3) return nullptr;
  // A pane widget that does not implement PaneCommands yields nullptr here.
  return dynamic_cast<PaneCommands*>(panes_[activePane_]);
}

PaneCommands* MainWindow::PaneFor(int id) const {
  // Every pane is always on screen: its commands reach it whichever pane has the focus. The
  // active pane is asked first.
  if (PaneCommands* pane = ActivePaneCommands(); pane && pane->HandlesCommand(id)) return pane;
  for (QWidget* widget : panes_) {
    auto* pane = dynamic_cast<PaneCommands*>(widget);
    if (pane && pane->HandlesCommand(id)) return pane;
  }
  return nullptr;
}

MainWindow::Route MainWindow::Find(int id, const Handler** handler) const {
  *handler = nullptr;
  // Panes take precedence: if any pane handles the id, handler stays null and the maps are not
  // consulted, even if one of them holds the id.
  if (PaneFor(id)) return Route::Pane;
  const std::pair<const std::map<int, Handler>*, Route> levels[] = {
      {&documentHandlers_, Route::Document},
      {&frameHandlers_, Route::Frame},
      {&appHandlers_, Route::Application}};
  // The first map that holds the id wins, checked in the order document, frame, application.
  for (const auto& [map, route] : levels) {
    auto it = map->find(id);
    if (it != map->end()) {
      *handler = &it->second;
      return route;
    }
  }
  return Route::None;
}

bool MainWindow::RunCommand(int id) {
  const Handler* handler = nullptr;
  Route route = Find(id, &handler);
  bool ran = false;
  if (route == Route::Pane) {
    PaneCommands* pane = PaneFor(id);
    // A disabled pane command is not run, and RunCommand returns false.
    if (pane->IsCommandEnabled(id)) {
      // The step lives for the whole run, so all the pane's edits form one undo entry named after
      // the action.
      EditHistory::Step step(app_.history(), ActionText(id));
      pane->RunCommand(id);
      ran = true;
    }
  } else if (handler && (!handler->enabled || handler->enabled())) {
    // Copied: the handler may rebuild the tables it lives in.
    auto run = handler->run;
    // Undo and redo move through the history themselves. Wrapping them in a step would record them
    // as a new edit.
    if (id == kUndo || id == kRedo) {
      run();
    } else {
      // Whatever one command changes is taken back by one undo.
      EditHistory::Step step(app_.history(), ActionText(id));
      run();
    }
    ran = true;
  }
  // Refreshed even when nothing ran, so the actions show the state the enabled checks now see.
  UpdateCommandUi();
  return ran;
}

void MainWindow::UpdateCommandUi() {
  for (auto& [id, a] : actions_) {
    const Handler* handler = nullptr;
    Route route = Find(id, &handler);
    bool enabled = false;
    if (route == Route::Pane) {
      // Route::Pane guarantees that PaneFor finds a pane here.
      enabled = PaneFor(id)->IsCommandEnabled(id);
    } else if (handler) {
      enabled = !handler->enabled || handler->enabled();
      // Only handlers with a checked function change the check state.
      if (handler->checked) a->setChecked(handler->checked());
    }
    // An id with Route::None stays disabled.
    a->setEnabled(enabled);
  }
}

void MainWindow::RebuildRecentMenu() {
  // All four recent actions are removed first, and only the filled slots are put back. Removing an
  // action that is not in the menu has no effect.
  for (int id = kRecent1; id <= kRecent4; ++id) recentMenu_->removeAction(actions_.at(id));
  const MruList& recent = app_.recentFiles();
  QAction* clear = actions_.at(kClearRecent);
  // Bounded by both the list's count and kMruSlots, so a longer list never reaches past kRecent4.
  for (int slot = 0; slot < recent.count() && slot < kMruSlots; ++slot) {
    QAction* a = actions_.at(kRecent1 + slot);
    QString path = QString::fromStdString(recent.slot(slot));
    // Ampersands are doubled so that a path such as A&B shows literally instead of turning B into
    // a mnemonic.
    a->setText(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The data keeps the unescaped path.
    a->setData(path);
    recentMenu_->insertAction(clear, a);
  }
  UpdateCommandUi();
}

void MainWindow::SetTitle(const QString& title) {
  // "[*]" is where the window shows "*" while the document has unsaved changes.
  setWindowTitle(title + QStringLiteral("[*]"));
  // The modified flag is applied with each title, so the marker matches the document at once.
  setWindowModified(app_.document().dataModified());
}

QString MainWindow::ActionText(int id) const {
  QAction* a = action(id);
  if (!a) return {};
  QString text = a->text();
  // Strips mnemonics and a trailing ellipsis for the undo text: 保存(&S)... becomes 保存, and Save &As
  // becomes Save As.
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
  return text;
}

void MainWindow::FocusNextPane(int step) {
  // The four panes, then each dock shown (the strength chart), in a ring.
  std::vector<QWidget*> stops(panes_.begin(), panes_.end());
  for (QDockWidget* dock : findChildren<QDockWidget*>()) {
    // Only docks that are visible and have content join the ring, so a hidden chart is skipped.
    if (dock->isVisible() && dock->widget()) stops.push_back(dock->widget());
  }
  const int n = static_cast<int>(stops.size());
  // When the focus is in none of the stops, counting starts from the active pane.
  int current = activePane_ < 0 ? 0 : activePane_;
  if (QWidget* focus = QApplication::focusWidget()) {
    for (int i = 0; i < n; ++i) {
      if (stops[i] == focus || stops[i]->isAncestorOf(focus)) current = i;
    }
  }
  // With 5 stops, current 0 and step -1: (0 + -1 + 5) % 5 = 4, the dock. step % n keeps larger
  // steps within one turn.
  const int next = (current + step % n + n) % n;
  stops[next]->setFocus(Qt::OtherFocusReason);
  // Docks are not panes, so moving to one leaves the active pane unchanged.
  if (next < static_cast<int>(panes_.size())) SetActivePane(next);
}

void MainWindow::ToggleHighlightDiscarded() {
  // Only the record in memory changes; it reaches tarn.ini with the next write of the file.
  app_.settings().highlightDiscarded = app_.settings().highlightDiscarded ? 0 : 1;
  // UpdateCommandUi listens to settingsChanged and refreshes the check mark.
  app_.NotifySettingsChanged();
}

void MainWindow::ToggleAgeCorrection() {
  // Only the in-memory setting flips here; UpdateCommandUi picks up the new check mark through
  // settingsChanged.
  app_.settings().ageCorrection = app_.settings().ageCorrection ? 0 : 1;
  app_.NotifySettingsChanged();
  // The current member's results follow the switch; its inputs did not change, so the
  // document does not count as modified.
  Document& doc = app_.document();
  bool wasModified = doc.dataModified();
  {
    // Unrecorded keeps this recomputation out of the undo history.
    EditHistory::Unrecorded notAnEdit(app_.history());
    // The edit changes no field. It is used only for what EditCurrentMember does after an edit.
    app_.EditCurrentMember([](MemberRecord&) {});
  }
  // Restores the flag that was read before the edit.
  doc.SetModified(wasModified);
}

void MainWindow::SetDocumentCommand(int id, std::function<void()> run, std::function<bool()> enabled) {
  // Replaces any handler already registered for the id and refreshes the enabled states at once.
  documentHandlers_[id] = {std::move(run), std::move(enabled), {}};
  UpdateCommandUi();
}

void MainWindow::ShowAboutBox() {
  AboutBox box(this);
  box.exec();
}

std::vector<int> MainWindow::PointedMembers() const {
  // The order of choice is: ticked members, else the rows selected in the list, else the current
  // member, else an empty list.
  std::vector<int> members = app_.TickedMembers();
  if (!members.empty()) return members;
  if (auto* list = dynamic_cast<MemberListPane*>(panes_[kMemberList])) members = list->SelectedRows();
  if (members.empty() && app_.document().currentMember() >= 0) members.push_back(app_.document().currentMember());
  return members;
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The fitting runs only once, on the first show.
  if (listFitted_) return;
  listFitted_ = true;
  // The list is shown whole at the first start: no column cut off. A width the user chose
  // and that was kept from an earlier run stays.
  auto* list = dynamic_cast<MemberListPane*>(panes_[kMemberList]);
  QList<int> sizes = splitterB_->sizes();
  // A width restored from an earlier run stays. The check also skips the fitting when the list
  // pane is not a MemberListPane or the splitter does not hold two parts.
  if (!list || geometryRestored_ || sizes.size() != 2) return;
  const int fitting = list->FittingWidth();
  if (sizes[0] >= fitting) return;
  // Example: sizes 300 and 1200 with a fitting width of 365 become 365 and 1135. The total is
  // kept, and the right side never goes below 0.
  splitterB_->setSizes({fitting, std::max(0, sizes[0] + sizes[1] - fitting)});
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A refusal from ConfirmClose keeps the window open and skips the geometry save.
  if (!app_.commands().ConfirmClose()) {
    event->ignore();
    return;
  }
  event->accept();
  SaveWindowGeometry(*this, app_.dataDir());
  // Exit code 0 ends the event loop after the geometry has been saved.
  processEnd_(0);
}

}  // namespace korvane
