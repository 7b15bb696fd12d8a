/*
 * Holds the readings grid's cells as a Qt table model. SetLayout picks one of the two column
 * tables from GridColumns and empties the rows. SetRows then copies the texts and shades of
 * GridRow values in, inserting or removing only the rows whose count changed. The view reads cells
 * back through data, headerData and flags. setData does not store a typed text: it reports it
 * through cellEdited with a 1-based grid column, and the cell changes only when SetCellText or
 * SetRows rewrites it.
 */
#include "ui/grid/readings_grid_model.h"

#include "ui/dialogs/dialog_controls.h"

namespace korvane {

// columns_ starts at the layout with carbonation hidden, so columnCount and flags work before
// SetLayout is first called.
ReadingsGridModel::ReadingsGridModel(QObject* parent)
    : QAbstractTableModel(parent), columns_(&GridColumns(false)) {}

// A full reset is needed because the column count differs between the two layouts. The rows are
// left empty until the next SetRows.
void ReadingsGridModel::SetLayout(bool showCarbonation) {
  beginResetModel();
  showCarbonation_ = showCarbonation;
  columns_ = &GridColumns(showCarbonation);
  headers_.clear();
  cells_.clear();
  endResetModel();
}

void ReadingsGridModel::SetTeachingMode(bool on) {
  // Nothing is signalled when the mode is unchanged.
  if (teachingMode_ == on) return;
  teachingMode_ = on;
  // Every cell is reported changed because the editable flag of reading columns depends on
  // teaching mode.
  if (!cells_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The vectors are resized inside begin/end row calls, not reset, so the view keeps its current
// index on rows that survive. For example, going from 5 areas to 3 removes rows 3 and 4, and going
// from 3 to 5 inserts rows 3 and 4. All rows are then overwritten.
void ReadingsGridModel::SetRows(const std::vector<GridRow>& rows) {
  const int oldCount = areaRows();
  const int newCount = static_cast<int>(rows.size());
  if (newCount < oldCount) {
    beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
    cells_.resize(static_cast<std::size_t>(newCount));
    headers_.resize(static_cast<std::size_t>(newCount));
    endRemoveRows();
  } else if (newCount > oldCount) {
    beginInsertRows(QModelIndex(), oldCount, newCount - 1);
    cells_.resize(static_cast<std::size_t>(newCount));
    headers_.resize(static_cast<std::size_t>(newCount));
    endInsertRows();
  }
  const std::size_t columnCount = columns_->size();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    headers_[r] = Utf8(rows[r].header);
    auto& row = cells_[r];
    // Every row gets exactly the layout's column count. GridRow cells past it are ignored, and
    // missing ones become empty Plain cells.
    row.resize(columnCount);
    for (std::size_t c = 0; c < columnCount; ++c) {
      if (c < rows[r].cells.size()) {
        row[c].text = Utf8(rows[r].cells[c].text);
        row[c].shade = rows[r].cells[c].shade;
      } else {
        row[c] = Cell{};
      }
    }
  }
  // One signal covers all rows, including the ones just inserted. The vertical headers are
  // signalled as well because area titles may have changed.
  if (newCount > 0) {
    emit dataChanged(index(0, 0), index(newCount - 1, static_cast<int>(columnCount) - 1));
    emit headerDataChanged(Qt::Vertical, 0, newCount - 1);
  }
}

const GridColumnInfo& ReadingsGridModel::ColumnInfo(int gridColumn) const {
  // Converts the 1-based grid column to a vector index with no range check, so callers must pass 1
  // to columnCount().
  return (*columns_)[static_cast<std::size_t>(gridColumn - 1)];
}

QString ReadingsGridModel::CellText(int area, int gridColumn) const {
  // Areas or columns outside the grid give an empty text instead of reading past the vectors.
  if (area < 0 || area >= areaRows() || gridColumn < 1 || gridColumn > static_cast<int>(columns_->size())) {
    return {};
  }
  return cells_[static_cast<std::size_t>(area)][static_cast<std::size_t>(gridColumn - 1)].text;
}

void ReadingsGridModel::SetCellText(int area, int gridColumn, const QString& text) {
  if (area < 0 || area >= areaRows() || gridColumn < 1 || gridColumn > static_cast<int>(columns_->size())) {
    return;
  }
  cells_[static_cast<std::size_t>(area)][static_cast<std::size_t>(gridColumn - 1)].text = text;
  QModelIndex at = index(area, gridColumn - 1);
  // Only the text roles are reported, since the shade is not touched here.
  emit dataChanged(at, at, {Qt::DisplayRole, Qt::EditRole});
}

QString ReadingsGridModel::AreaHeader(int area) const {
  if (area < 0 || area >= areaRows()) return {};
  return headers_[static_cast<std::size_t>(area)];
}

void ReadingsGridModel::RemoveLastArea() {
  // On an empty grid this does nothing, so no invalid row range reaches beginRemoveRows.
  if (cells_.empty()) return;
  const int row = areaRows() - 1;
  beginRemoveRows(QModelIndex(), row, row);
  cells_.pop_back();
  headers_.pop_back();
  endRemoveRows();
}

QColor ReadingsGridModel::ShadeColor(CellShade shade) {
  switch (shade) {
    case CellShade::Low: return QColor(255, 244, 243);
    case CellShade::High: return QColor(255, 246, 143);
    case CellShade::White: return QColor(255, 255, 255);
    case CellShade::Plain: break;
  }
  // Plain gives an invalid QColor, which data turns into no background so the view's default is
  // used.
  return QColor();
}

int ReadingsGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : areaRows();
}

int ReadingsGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_->size());
}

QVariant ReadingsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= areaRows()) return {};
  const Cell& cell = cells_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())];
  switch (role) {
    case Qt::DisplayRole:
    // The display and edit roles share one text, so an editor opens on exactly what the cell
    // shows.
    case Qt::EditRole: return cell.text;
    case Qt::BackgroundRole: {
      QColor color = ShadeColor(cell.shade);
      return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant(Qt::AlignCenter);
    default: return {};
  }
}

QVariant ReadingsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= static_cast<int>(columns_->size())) return {};
    return Utf8((*columns_)[static_cast<std::size_t>(section)].header);
  }
  // A vertical section is an area index; AreaHeader returns an empty text past the last area.
  return AreaHeader(section);
}

Qt::ItemFlags ReadingsGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridColumnInfo& info = (*columns_)[static_cast<std::size_t>(index.column())];
  // Whether a cell can be edited depends on its column kind, the layout and teaching mode
  // together.
  if (IsEditableColumn(info.kind, showCarbonation_, teachingMode_)) f |= Qt::ItemIsEditable;
  return f;
}

bool ReadingsGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
  const QString& shown =
      cells_[static_cast<std::size_t>(index.row())][static_cast<std::size_t>(index.column())].text;
  // An editor closed on the text it opened with is no edit: a double click that leaves a cell
  // as it was must not round a core strength or give an unmeasured area the mean depth.
  if (value.toString() == shown) return false;
  // The model column is shifted to a grid column: model column 0 is reported as grid column 1.
  // true is returned although the cell text is unchanged here.
  emit cellEdited(index.row(), index.column() + 1, value.toString());
  return true;
}

}  // namespace korvane
