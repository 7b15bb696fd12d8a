#include "ui/grid/readings_grid.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <QTableView>
#include <QVBoxLayout>

#include "calc/carbonation.h"
#include "calc/evaluate_member.h"
#include "calc/strength_correction.h"
#include "document/area_completion.h"
#include "document/typed_entry.h"
#include "model/command_ids.h"
#include "model/open_project.h"
#include "records/member_helpers.h"
#include "ui/common/member_rules_info.h"
#include "ui/dialogs/readings_input_dialog.h"
#include "ui/grid/grid_cell_edit.h"
#include "ui/grid/grid_rows.h"
#include "ui/grid/readings_cell_delegate.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {
namespace {

struct MenuEntry {
  int id;
  const char* text;
};

// Context menu 130, popup "GridCtrlTarnData".
constexpr MenuEntry kContextMenu[] = {
    {cmd::kReadingsInput, "回弹值与碳化值输入"}, {cmd::kAddArea, "增加测区"},
    {cmd::kDeleteArea, "删除测区"},             {cmd::kAdd5Areas, "增加5个测区"},
    {cmd::kAdd10Areas, "增加10个测区"},          {cmd::kAdd20Areas, "增加20个测区"},
};

int AreasOfCommand(int id) {
  switch (id) {
    case cmd::kAddArea: return 1;
    case cmd::kAdd5Areas: return 5;
    case cmd::kAdd10Areas: return 10;
    case cmd::kAdd20Areas: return 20;
    default: return 0;
  }
}

}  // namespace

ReadingsGrid::ReadingsGrid(OpenProject& app, QWidget* parent)
    : QWidget(parent), app_(app), grid_(new QTableView(this)), model_(new ReadingsGridModel(this)) {
  setObjectName(QStringLiteral("dlg103"));
  grid_->setObjectName(QStringLiteral("1001"));
  grid_->setModel(model_);
  auto* delegate = new ReadingsCellDelegate(*model_, grid_);
  delegate->SetRefusalSink([this](const QString& text) { app_.ui().ShowStatus(text.toStdString()); });
  grid_->setItemDelegate(delegate);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
  grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  grid_->setWordWrap(true);
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  QHeaderView* rows = grid_->verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);  // rows are not resized by dragging
  rows->setDefaultSectionSize(kAreaRowHeight);
  rows->setFixedWidth(kAreaHeaderWidth);
  rows->setDefaultAlignment(Qt::AlignCenter);
  QHeaderView* columns = grid_->horizontalHeader();
  columns->setFixedHeight(kHeaderRowHeight);
  columns->setDefaultAlignment(Qt::AlignCenter);  // the headers break their line themselves
  columns->setMinimumSectionSize(10);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(grid_);
  setFocusProxy(grid_);

  model_->SetTeachingMode(app_.teachingMode());
  connect(model_, &ReadingsGridModel::cellEdited, this, &ReadingsGrid::OnCellEdited);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& now, const QModelIndex&) {
            if (now.isValid()) OnCurrentCellChanged(now.row());
          });
  connect(grid_, &QWidget::customContextMenuRequested, this, &ReadingsGrid::ShowContextMenu);
  grid_->installEventFilter(this);

  // The record under an open editor is gone: its text must not reach the member shown next.
  connect(&app_, &OpenProject::documentReset, this, [this] {
    EndOpenEdit(OpenEdit::Discard);
    ShowMember(app_.document().currentMember());
  });
  connect(&app_, &OpenProject::membersRemoved, this, [this] {
    EndOpenEdit(OpenEdit::Discard);
    ShowMember(app_.document().currentMember());
  });
  connect(&app_, &OpenProject::membersAdded, this, [this] {
    if (shownMember_ < 0) ShowMember(app_.document().currentMember());
  });
  connect(&app_, &OpenProject::memberChanged, this, &ReadingsGrid::OnMemberChanged);
  connect(&app_, &OpenProject::currentMemberChanged, this, &ReadingsGrid::OnCurrentMemberChanged);
  connect(&app_, &OpenProject::settingsChanged, this, &ReadingsGrid::OnSettingsChanged);
  connect(&app_, &OpenProject::teachingModeChanged, this, [this](bool on) { model_->SetTeachingMode(on); });

  SetupGridColumns();
  ShowMember(app_.document().currentMember());
}

ReadingsGrid::~ReadingsGrid() = default;

bool ReadingsGrid::HasMembers() const { return app_.document().members().GetSize() > 0; }

void ReadingsGrid::SetupGridColumns() {
  const bool shown = app_.settings().showCarbonation != 0;
  model_->SetLayout(shown);
  const auto& columns = GridColumns(shown);
  // Each column at least as wide as the longer line of its header.
  const QFontMetrics header(grid_->horizontalHeader()->font());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    int width = columns[c].width;
    for (const QString& line : QString::fromUtf8(columns[c].header.data(),
                                                 static_cast<qsizetype>(columns[c].header.size()))
                                   .split(QLatin1Char('\n'))) {
      width = std::max(width, header.horizontalAdvance(line) + 8);
    }
    grid_->setColumnWidth(static_cast<int>(c), width);
  }
  shownMember_ = -1;
}

void ReadingsGrid::ShowMember(int m) {
  const Document& doc = app_.document();
  if (m < 0 || m >= doc.members().GetSize()) {
    // Nothing to show: no member's readings stay on screen.
    model_->SetRows({});
    shownMember_ = -1;
    return;
  }
  const MemberRecord& record = doc.members().ElementAt(m);
  MemberRulesInfo rules = LoadMemberRulesInfo(record, app_.calc());
  GridDisplayOptions options;
  options.showCarbonation = model_->showCarbonation();
  options.highlightDiscarded = app_.settings().highlightDiscarded != 0;
  options.strengthLow = rules.strengthLow;
  options.strengthHigh = rules.strengthHigh;
  options.carbonationClass = CarbonationClass(record);
  model_->SetRows(BuildGridRows(record, options));
  QHeaderView* rows = grid_->verticalHeader();
  for (int r = 0; r < model_->areaRows(); ++r) {
    if (rows->sectionSize(r) != kAreaRowHeight) rows->resizeSection(r, kAreaRowHeight);
  }
  shownMember_ = m;
  if (m == doc.currentMember()) SelectCurrentArea();
}

void ReadingsGrid::SelectCurrentArea() {
  const int area = app_.document().currentArea();
  if (area < 0 || area >= model_->areaRows()) return;
  QModelIndex current = grid_->currentIndex();
  if (current.isValid() && current.row() == area) return;
  int column = current.isValid() ? current.column() : 0;
  grid_->setCurrentIndex(model_->index(area, column));
}

void ReadingsGrid::EndOpenEdit(OpenEdit how) {
  QWidget* editor = grid_->indexWidget(grid_->currentIndex());
  if (!editor) return;
  QAbstractItemDelegate* delegate = grid_->itemDelegateForIndex(grid_->currentIndex());
  if (how == OpenEdit::Commit) emit delegate->commitData(editor);
  emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void ReadingsGrid::OnCellEdited(int area, int gridColumn, const QString& text) {
  Document& doc = app_.document();
  // The edit belongs to the member whose rows the grid shows: the current member, or the
  // one that was current until the editor was ended by a change of member.
  const int current = shownMember_;
  if (current < 0 || current >= doc.members().GetSize()) return;
  const GridColumnInfo& column = model_->ColumnInfo(gridColumn);
  const std::optional<EntryField> field = EntryFieldOfColumn(column.kind);
  if (!field) return;
  const std::string typed = text.toStdString();
  const TypedEntry entry{area, *field, column.index, typed};
  int request = kUseStoredCorrection;
  if (column.kind == GridColumnKind::CoreStrength) {
    // A core strength draws no random numbers: the edit can be tried on a copy first.
    const MemberRecord& before = doc.members().ElementAt(current);
    MemberRecord after = before;
    ApplyTypedEntry(after, entry, app_.state().random);
    request = CorrectionRequestAfterEdit(*model_, gridColumn, before, after);
  }
  // One change of the record, one step of the edit history; the grid is shown again from
  // the stored record.
  app_.EditMember(
      current, [&](MemberRecord& copy) { ApplyTypedEntry(copy, entry, app_.state().random); },
      request);
  if (model_->ColumnInfo(gridColumn).kind == GridColumnKind::CoreStrength &&
      current < doc.members().GetSize()) {
    const std::string note = CoreCorrectionNote(doc.members().ElementAt(current));
    if (!note.empty()) app_.ui().ShowStatus(note);
  }
}

bool ReadingsGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) &&
        key->modifiers() == Qt::NoModifier && ClearCurrentCell()) {
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool ReadingsGrid::ClearCurrentCell() {
  const QModelIndex index = grid_->currentIndex();
  if (!index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable)) return false;
  // An emptied cell is an edit like any other: a depth becomes not measured, a core none.
  model_->setData(index, QString(), Qt::EditRole);
  return true;
}

void ReadingsGrid::OnCurrentCellChanged(int row) {
  Document& doc = app_.document();
  if (row < 0 || row == doc.currentArea() || shownMember_ != doc.currentMember()) return;
  doc.SetCurrentArea(row);
}

void ReadingsGrid::OnMemberChanged(int index) {
  if (index == app_.document().currentMember()) ShowMember(index);
}

void ReadingsGrid::OnCurrentMemberChanged(int index) {
  if (index != shownMember_) {
    // As when the focus leaves the editor: the typed text goes to the member it was typed for.
    EndOpenEdit(OpenEdit::Commit);
    ShowMember(index);
  } else {
    SelectCurrentArea();
  }
}

void ReadingsGrid::OnSettingsChanged() {
  if (model_->showCarbonation() != (app_.settings().showCarbonation != 0)) SetupGridColumns();
  ShowMember(app_.document().currentMember());
}

void ReadingsGrid::AddOneArea() { AddAreas(1); }

void ReadingsGrid::AddAreas(int n) {
  const Document& doc = app_.document();
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize() || shownMember_ != current) return;
  if (n <= 0 || model_->areaRows() >= kMaxAreas) return;
  // The new areas start empty and not measured, so the member's depth stays the mean of the
  // areas measured; all of them are one step of the edit history.
  app_.EditMember(current, [n](MemberRecord& copy) {
    FollowNameInShortName(copy);
    AppendEmptyAreas(copy, n);
  });
  ShowMember(current);
}

void ReadingsGrid::DeleteLastArea() {
  Document& doc = app_.document();
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize() || shownMember_ != current) return;
  const int n = model_->areaRows();
  MemberRecord copy = doc.members().GetAt(current);
  // The deleted slot is cleared for a later area; the only area is cleared in place.
  if (n == 1) ClearArea(copy, 0);
  if (n >= 1 && n <= kMaxAreas) SetAreaCount(copy, n - 1);
  model_->RemoveLastArea();
  doc.SetCurrentArea(n - 2 < 0 ? 0 : n - 2);
  doc.SetModified(true);
  FollowNameInShortName(copy);
  EvaluateMember(copy, kUseStoredCorrection, app_.calc());
  doc.StoreMember(current, copy);
}

QMenu* ReadingsGrid::BuildContextMenu() {
  auto* menu = new QMenu(QStringLiteral("GridCtrlTarnData"), this);
  menu->setObjectName(QStringLiteral("menu130"));
  for (const MenuEntry& entry : kContextMenu) {
    // 回弹值与碳化值输入 belongs to teaching mode only.
    if (entry.id == cmd::kReadingsInput && !app_.teachingMode()) continue;
    QAction* action = menu->addAction(QString::fromUtf8(entry.text));
    action->setObjectName(QStringLiteral("cmd%1").arg(entry.id));
    action->setEnabled(IsCommandEnabled(entry.id));
    const int id = entry.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  return menu;
}

void ReadingsGrid::ShowContextMenu(const QPoint& pos) {
  QMenu* menu = BuildContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(grid_->viewport()->mapToGlobal(pos));
}

bool ReadingsGrid::HandlesCommand(int id) const {
  return id == cmd::kReadingsInput || id == cmd::kDeleteArea || AreasOfCommand(id) > 0;
}

bool ReadingsGrid::IsCommandEnabled(int id) const {
  // The rebound and carbonation input dialog belongs to teaching mode.
  if (id == cmd::kReadingsInput) return HasMembers() && app_.teachingMode();
  return HasMembers();
}

void ReadingsGrid::RunCommand(int id) {
  if (!IsCommandEnabled(id)) return;
  if (id == cmd::kDeleteArea) {
    DeleteLastArea();
    return;
  }
  if (id == cmd::kReadingsInput) {
    // An open cell editor ends first, so its text is not typed over by the dialog.
    EndOpenEdit(OpenEdit::Commit);
    ReadingsInputDialog dialog(app_, this);
    dialog.exec();
    return;
  }
  for (int k = AreasOfCommand(id); k > 0; --k) {
    AddOneArea();
    ShowMember(app_.document().currentMember());
  }
}

}  // namespace korvane
