#include "ui/grid/grid_cell_validators.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "document/entry_rules.h"
#include "ui/common/refusing_validator.h"
#include "ui/grid/grid_cell_edit.h"
#include "ui/grid/readings_grid_model.h"

namespace korvane {

QString CellInputPattern(GridColumnKind kind) {
  const auto field = EntryFieldOfColumn(kind);
  if (!field) return {};
  const std::string_view pattern = EntryPattern(*field);
  return QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
}

QString CellInputRange(GridColumnKind kind) {
  const auto field = EntryFieldOfColumn(kind);
  if (!field) return {};
  const std::string_view range = EntryRange(*field);
  return QString::fromUtf8(range.data(), static_cast<qsizetype>(range.size()));
}

ReadingsCellDelegate::ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* ReadingsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return editor;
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
