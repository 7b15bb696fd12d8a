/*
 * Builds each cell editor with the standard delegate. For line editors in columns that have an
 * entry pattern, it attaches a RefusingValidator that hands refused input to the stored sink.
 */
#include "ui/grid/readings_cell_delegate.h"

#include <QLineEdit>

#include "ui/common/refusing_validator.h"
#include "ui/grid/grid_cell_validators.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {

ReadingsCellDelegate::ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* ReadingsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return editor;
  // The view counts columns from 0, while ColumnInfo counts grid columns with the area header
  // column at 0, hence the +1.
  const GridColumnKind kind = model_.ColumnInfo(index.column() + 1).kind;
  QString pattern = CellInputPattern(kind);
  if (!pattern.isEmpty()) {
    auto* validator = new RefusingValidator(pattern, CellInputRange(kind), line);
    validator->SetRefusalSink(sink_);
    line->setValidator(validator);
  }
  return editor;
}

}  // namespace korvane
