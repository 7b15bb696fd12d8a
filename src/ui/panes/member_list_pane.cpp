#include "ui/panes/member_list_pane.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "document/member_filter.h"
#include "document/member_list_commands.h"
#include "model/command_ids.h"
#include "model/command_table.h"
#include "model/open_project.h"
#include "ui/common/gbk_length_validator.h"
#include "ui/dialogs/add_member_dialog.h"
#include "ui/dialogs/batch_add_dialog.h"
#include "ui/panes/member_list_model.h"

namespace korvane {
namespace {

using namespace cmd;

// Context menu 135 in order.
constexpr int kMenu135[] = {kAddMember, kBatchAdd, kDeleteMembers, kImportFile, kSaveTicked,
                            kRenameMember, kTickAll, kToggleTicks};

}  // namespace

MemberListPane::MemberListPane(OpenProject& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName("dlg102");
  model_ = new MemberListModel(app_, this);

  list_ = new QTableView(this);
  list_->setObjectName("1000");
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setShowGrid(true);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows are chosen, not cells: Tab moves on to the next pane instead of along a row.
  list_->setTabKeyNavigation(false);
  list_->setWordWrap(false);
  list_->verticalHeader()->setVisible(false);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
  list_->horizontalHeader()->setHighlightSections(false);
  // Each column at least as wide as its header text.
  const QFontMetrics header(list_->horizontalHeader()->font());
  for (int c = 0; c < kMemberListColumns; ++c) {
    QString text = model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    list_->setColumnWidth(c, std::max(MemberListColumnWidth(c), header.horizontalAdvance(text) + 16));
  }
  list_->installEventFilter(this);
  list_->viewport()->installEventFilter(this);

  // The in-place editor lives on the list and is hidden except while a name is edited.
  nameEditor_ = new QLineEdit(list_->viewport());
  nameEditor_->setObjectName("1359");
  // The name takes only what the record holds: nothing typed is dropped when the edit ends.
  auto* nameLimit = new GbkLengthValidator(static_cast<int>(kMaxMemberNameBytes), nameEditor_);
  nameLimit->SetRefusalSink([this](const QString& text) { app_.ShowStatus(text.toStdString()); });
  nameEditor_->setValidator(nameLimit);
  nameEditor_->hide();
  nameEditor_->installEventFilter(this);
  connect(nameEditor_, &QLineEdit::editingFinished, this, &MemberListPane::FinishRename);

  // The filter line: rows of members that do not match are hidden, row numbers stay the
  // members' indices.
  filter_ = new QLineEdit(this);
  filter_->setObjectName("1472");
  filter_->setClearButtonEnabled(true);
  filter_->setPlaceholderText(QStringLiteral("筛选构件 (Ctrl+F)：名称、类型、楼层(3层)、等级、强度(>30)"));
  filter_->setToolTip(QStringLiteral(
      "以空格分隔的每个词都须符合：构件名称、类型(梁/柱/墙/板)、楼层(如 3层、F3)、设计等级或强度；\n"
      ">30、<=25 等按推定强度比较。清空即显示全部构件。"));
  connect(filter_, &QLineEdit::textChanged, this, &MemberListPane::ApplyFilter);
  auto* focusFilter = new QAction(this);
  focusFilter->setObjectName("cmd32842");
  focusFilter->setShortcut(QKeySequence::Find);
  focusFilter->setShortcutContext(Qt::WindowShortcut);
  connect(focusFilter, &QAction::triggered, this, [this] {
    filter_->setFocus(Qt::ShortcutFocusReason);
    filter_->selectAll();
  });
  addAction(focusFilter);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(filter_);
  layout->addWidget(list_);
  setFocusProxy(list_);

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &MemberListPane::OnSelectionChanged);
  connect(model_, &MemberListModel::rowsRebuilt, this, &MemberListPane::SelectRowOfCurrent);
  connect(model_, &MemberListModel::rowsRebuilt, this, &MemberListPane::ApplyFilter);
  connect(&app_, &OpenProject::memberChanged, this, [this](int row) {
    if (row < 0 || row >= model_->rowCount() || filter_->text().isEmpty()) return;
    list_->setRowHidden(row, !MemberFilter(filter_->text().toStdString())
                                  .Matches(app_.document().members().ElementAt(row)));
  });
  connect(&app_, &OpenProject::currentMemberChanged, this, &MemberListPane::SelectRowOfCurrent);
  // A name typed for a row belongs to the member that row showed: when the rows are replaced
  // or shift (open, recent file, delete) the pending text is dropped, not given to whichever
  // member now has that row.
  connect(&app_, &OpenProject::documentReset, this, &MemberListPane::CancelRename);
  connect(&app_, &OpenProject::membersRemoved, this, &MemberListPane::CancelRename);
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (!index.isValid() || index.column() != 1) return;
    app_.SetCurrentMember(index.row());
    StartRename(index.row());
  });
  SelectRowOfCurrent();
}

MemberListPane::~MemberListPane() {
  // No editing may finish into a half-destroyed pane.
  disconnect(nameEditor_, nullptr, this, nullptr);
}

void MemberListPane::ApplyFilter() {
  const MemberFilter filter(filter_->text().toStdString());
  const MemberList& members = app_.document().members();
  const int rows = std::min(model_->rowCount(), members.GetSize());
  int shown = 0;
  for (int row = 0; row < rows; ++row) {
    const bool match = filter.Matches(members.ElementAt(row));
    if (list_->isRowHidden(row) == match) list_->setRowHidden(row, !match);
    shown += match ? 1 : 0;
  }
  // Red when nothing is left to see, so an empty list is not taken for an empty project.
  filter_->setStyleSheet(shown == 0 && rows > 0 ? QStringLiteral("color: rgb(200,0,0);") : QString());
}

int MemberListPane::FittingWidth() const {
  int width = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < kMemberListColumns; ++c) width += list_->columnWidth(c);
  return width;
}

std::vector<int> MemberListPane::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : list_->selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

void MemberListPane::OnSelectionChanged() {
  std::vector<int> now = SelectedRows();
  if (!syncingSelection_) {
    // Each row that became selected makes its member current, in row order.
    for (int row : now) {
      if (std::binary_search(selectedBefore_.begin(), selectedBefore_.end(), row)) continue;
      if (row != app_.document().currentMember()) app_.SetCurrentMember(row);
    }
  }
  selectedBefore_ = std::move(now);
}

void MemberListPane::SelectRowOfCurrent() {
  int row = app_.document().currentMember();
  if (row < 0 || row >= model_->rowCount()) return;
  auto* selection = list_->selectionModel();
  if (selection->isRowSelected(row, {})) return;
  syncingSelection_ = true;
  selection->select(model_->index(row, 0),
                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  selection->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
  list_->scrollTo(model_->index(row, 0));
  syncingSelection_ = false;
}

QMenu* MemberListPane::BuildContextMenu(QWidget* parent) {
  auto* menu = new QMenu(QStringLiteral("构件"), parent);
  menu->setObjectName("menu135");
  for (int id : kMenu135) {
    // 批量添加构件 is offered only in teaching mode.
    if (id == kBatchAdd && !app_.teachingMode()) continue;
    const CommandText* text = FindCommandText(id);
    QAction* a = menu->addAction(QString::fromUtf8(text->menuText.data(),
                                                   static_cast<qsizetype>(text->menuText.size())));
    a->setObjectName(QStringLiteral("cmd%1").arg(id));
    a->setEnabled(IsCommandEnabled(id));
    connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  return menu;
}

bool MemberListPane::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    QMenu* menu = BuildContextMenu(this);
    menu->exec(e->globalPos());
    menu->deleteLater();
    return true;
  }
  if (watched == nameEditor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      CancelRename();
      list_->setFocus();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MemberListPane::StartRename(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  QModelIndex cell = model_->index(row, 1);
  list_->scrollTo(cell);
  editedRow_ = row;
  nameEditor_->setGeometry(list_->visualRect(cell));
  nameEditor_->setText(model_->data(cell, Qt::DisplayRole).toString());
  nameEditor_->show();
  nameEditor_->setFocus(Qt::OtherFocusReason);
  nameEditor_->end(false);
}

void MemberListPane::FinishRename() {
  if (editedRow_ < 0 || !nameEditor_->isVisible()) return;
  int row = editedRow_;
  editedRow_ = -1;
  QString text = nameEditor_->text();
  nameEditor_->hide();
  // A name longer than 46 bytes is refused: the member keeps its name and the row shows it.
  Status renamed = RenameMember(app_.state(), row, text.toStdString());
  (void)renamed;
  model_->UpdateMemberRow(row);
}

void MemberListPane::CancelRename() {
  // Cleared first: hiding the focused editor ends its editing, which must store nothing.
  editedRow_ = -1;
  nameEditor_->hide();
}

bool MemberListPane::HandlesCommand(int id) const {
  return std::find(std::begin(kMenu135), std::end(kMenu135), id) != std::end(kMenu135);
}

bool MemberListPane::IsCommandEnabled(int id) const {
  // Without teaching mode the menu leaves 批量添加构件 out, but the toolbar button works.
  (void)id;
  return true;
}

void MemberListPane::TickAll() {
  int count = model_->rowCount();
  bool anyUnticked = false;
  for (int i = 0; i < count && !anyUnticked; ++i) anyUnticked = !app_.IsTicked(i);
  list_->setUpdatesEnabled(false);
  app_.SetAllTicked(anyUnticked);
  list_->setUpdatesEnabled(true);
}

void MemberListPane::ToggleSelectedTicks() {
  for (int row : SelectedRows()) app_.SetTicked(row, !app_.IsTicked(row));
}

void MemberListPane::RunCommand(int id) {
  switch (id) {
    case kTickAll: TickAll(); break;
    case kToggleTicks: ToggleSelectedTicks(); break;
    case kImportFile: ImportMemberFile(app_.state(), app_.ui(), app_.loadHooks()); break;
    case kSaveTicked: SaveTickedMembers(app_.state(), app_.ui(), app_.TickedMembers()); break;
    case kDeleteMembers: DeleteSelectedMembers(app_.state(), app_.ui(), SelectedRows()); break;
    case kRenameMember: StartRename(app_.document().currentMember()); break;
    case kAddMember: {
      AddMemberDialog dialog(app_, this);
      dialog.exec();
      break;
    }
    case kBatchAdd: {
      BatchAddDialog dialog(app_, this);
      // The list is built anew after a batch add: no row stays ticked.
      if (dialog.exec() == QDialog::Accepted) app_.SetAllTicked(false);
      break;
    }
    default: break;
  }
}

}  // namespace korvane
