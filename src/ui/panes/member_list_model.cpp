/*
 * Serves the document's member list as a flat table: row texts are built from each member unless
 * SetAddedRowText stored texts for that row, which last until UpdateMemberRow, RefreshMemberList
 * or Rebuild drops them. Ticks are read from and written to the open project. weakest_ lists the
 * rows whose name cell is red and is recomputed whenever rows, a member or the settings change. A
 * change of member count resets the whole model; other changes emit dataChanged over the cells
 * they touch.
 */
#include "ui/panes/member_list_model.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>
#include <algorithm>

#include "calc/weakest_three.h"
#include "model/open_project.h"
#include "ui/common/member_rules_info.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

struct ColumnSpec {
  const char* header;
  int width;
  Qt::Alignment alignment;
};

// Indexed by column number, so every column passed to MemberListColumnWidth, data or headerData
// must lie below kMemberListColumns.
constexpr ColumnSpec kColumns[kMemberListColumns] = {
    {"序号", 60, Qt::AlignCenter},       {"构件名称", 100, Qt::AlignLeft | Qt::AlignVCenter},
    {"测区", 45, Qt::AlignLeft | Qt::AlignVCenter}, {"强度", 60, Qt::AlignCenter},
    {"等级", 60, Qt::AlignCenter},       {"百分比", 65, Qt::AlignCenter},
    {"龄期", 60, Qt::AlignCenter},       {"设计要求", 70, Qt::AlignCenter},
};

}  // namespace

int MemberListColumnWidth(int column) { return kColumns[column].width; }

MemberListModel::MemberListModel(OpenProject& app, QObject* parent)
    : QAbstractTableModel(parent), app_(app) {
  RecomputeWeakest();
  // Changes of the number of members rebuild the rows (which also clears the ticks).
  connect(&app_, &OpenProject::documentReset, this, &MemberListModel::Rebuild);
  connect(&app_, &OpenProject::membersAdded, this, &MemberListModel::Rebuild);
  connect(&app_, &OpenProject::membersRemoved, this, &MemberListModel::Rebuild);
  connect(&app_, &OpenProject::memberChanged, this, &MemberListModel::UpdateMemberRow);
  connect(&app_, &OpenProject::settingsChanged, this, &MemberListModel::RefreshMemberList);
  // Ticks touch only column 0's check state, so only that role of that column is resent; an empty
  // list would make index(rowCount() - 1, 0) invalid.
  connect(&app_, &OpenProject::ticksChanged, this, [this] {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
  });
}

int MemberListModel::rowCount(const QModelIndex& parent) const {
  // Child indexes have no rows, which keeps the model a flat table.
  return parent.isValid() ? 0 : app_.document().members().GetSize();
}

int MemberListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kMemberListColumns;
}

MemberRowTexts MemberListModel::TextsOf(int row) const {
  // Texts stored after 增加构件 win over freshly built ones.
  auto added = addedRowTexts_.find(row);
  if (added != addedRowTexts_.end()) return added->second;
  return MemberRowText(app_.document().members().ElementAt(row), row);
}

namespace {

const QString kStarLegend = QStringLiteral("序号后的“*”：推定值低于设计强度等级");
const QString kNameLegend = QStringLiteral("⚠：该构件的规程文件缺少或损坏，强度无法计算；红底：推定值最小的3个构件");
const QString kWeakestTip = QStringLiteral("推定值最小的3个构件之一");

}  // namespace

QString MemberListModel::RuleFault(int row) const {
  const MemberRecord& m = app_.document().members().ElementAt(row);
  // The rule file name follows the member's shown standard, pumped and surface flags; ruleHealth_
  // is mutable so this const method can keep its per-file results.
  const RuleFileStatus& file = ruleHealth_.Check(
      app_.calc(), MemberRuleFileName(ShownStandard(m), m.pumped, m.surface));
  switch (file.state) {
    case RuleFileState::Present: return {};
    case RuleFileState::Missing: return Utf8(RuleFaultText(file.name, {}));
    case RuleFileState::Damaged: return Utf8(RuleFaultText(file.name, file.reason));
  }
  return {};
}

QVariant MemberListModel::data(const QModelIndex& index, int role) const {
  // Rows are checked against the current count, so an index left over from before a removal yields
  // nothing.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  int row = index.row();
  int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // The row texts hold one string per column, picked by column number.
      return QString::fromStdString(TextsOf(row)[static_cast<std::size_t>(column)]);
    case Qt::CheckStateRole:
      if (column == 0) return app_.IsTicked(row) ? Qt::Checked : Qt::Unchecked;
      return {};
    case Qt::TextAlignmentRole:
      return static_cast<int>(kColumns[column].alignment);
    case Qt::BackgroundRole: {
      // Only the name column turns red, and only for a row in weakest_; every other cell stays
      // white.
      bool red = column == 1 && std::find(weakest_.begin(), weakest_.end(), row) != weakest_.end();
      return QBrush(red ? QColor(255, 0, 0) : QColor(255, 255, 255));
    }
    case Qt::ForegroundRole:
      // A member short of its design grade is told in red.
      if (column == kVerdictColumn && TextsOf(row)[kVerdictColumn] == "不符合") {
        return QBrush(QColor(200, 0, 0));
      }
      return QBrush(QColor(0, 0, 0));
    case Qt::DecorationRole:
    case Qt::ToolTipRole: {
      // For column 0 the tooltip explains the star; a decoration request on column 0 falls through
      // to the column check below and gets nothing.
      if (role == Qt::ToolTipRole && column == 0) {
        // The star after the number marks a member below its design grade.
        if (TextsOf(row)[0].find('*') == std::string::npos) return {};
        // Example: a row whose number reads "12*" and whose grade column (4) reads C30 gets
        // "*：推定值低于设计强度等级 C30".
        return QStringLiteral("*：推定值低于设计强度等级 %1")
            .arg(QString::fromStdString(TextsOf(row)[4]));
      }
      // A member whose rule file is missing or damaged is marked at its name.
      if (column != 1) return {};
      const QString fault = RuleFault(row);
      // A member whose rule file loads shows no icon; its name only gets a tooltip when it is one
      // of the weakest.
      if (fault.isEmpty()) {
        const bool red = std::find(weakest_.begin(), weakest_.end(), row) != weakest_.end();
        if (role == Qt::ToolTipRole && red) return kWeakestTip;
        return {};
      }
      if (role == Qt::ToolTipRole) return fault;
      return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    default:
      return {};
  }
}

bool MemberListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Only column 0's check box can be set here; any other column or role is refused.
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
  app_.SetTicked(index.row(), value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags MemberListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // No cell is editable: names are changed through the pane's own editor, not through the model.
  if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

QVariant MemberListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers and sections outside the columns are left to the base class.
  if (orientation != Qt::Horizontal || section < 0 || section >= kMemberListColumns) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (role == Qt::DisplayRole) return QString::fromUtf8(kColumns[section].header);
  if (role == Qt::ToolTipRole && section == kVerdictColumn) {
    return QStringLiteral("推定强度是否达到设计强度等级：符合 / 不符合；--- 表示没有设计等级或尚无强度");
  }
  if (role == Qt::TextAlignmentRole) return static_cast<int>(kColumns[section].alignment);
  // The legend of the marks the rows carry.
  if (role == Qt::ToolTipRole && section == 0) return kStarLegend;
  if (role == Qt::ToolTipRole && section == 1) return kNameLegend;
  return {};
}

void MemberListModel::RecomputeWeakest() {
  // Marked only while the member panel's option is on.
  if (app_.printConfig().markThreeWeakest == 1) {
    weakest_ = WeakestThree(app_.document().members());
  } else {
    weakest_.clear();
  }
}

void MemberListModel::Rebuild() {
  // The reset brackets the clearing so views drop every row and cached text before reading the new
  // ones; rowsRebuilt follows only after endResetModel.
  beginResetModel();
  addedRowTexts_.clear();
  RecomputeWeakest();
  endResetModel();
  emit rowsRebuilt();
}

void MemberListModel::RefreshMemberList() {
  // The row count is unchanged here, so every cell is resent instead of resetting the model.
  addedRowTexts_.clear();
  RecomputeWeakest();
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, kMemberListColumns - 1));
}

void MemberListModel::UpdateMemberRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  addedRowTexts_.erase(row);
  // The old list is kept to tell whether any other row's red mark has to be redrawn.
  std::vector<int> before = weakest_;
  RecomputeWeakest();
  emit dataChanged(index(row, 0), index(row, kMemberListColumns - 1));
  if (before != weakest_) {
    // Another member may have left or joined the three weakest.
    emit dataChanged(index(0, 1), index(rowCount() - 1, 1), {Qt::BackgroundRole});
  }
}

void MemberListModel::SetAddedRowText(int row, const MemberRowTexts& texts) {
  // Rows outside the list are ignored.
  if (row < 0 || row >= rowCount()) return;
  addedRowTexts_[row] = texts;
  emit dataChanged(index(row, 0), index(row, kMemberListColumns - 1));
}

}  // namespace korvane
