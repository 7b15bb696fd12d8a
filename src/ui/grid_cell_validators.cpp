/*
 * Gives each readings-grid cell editor a RefusingValidator built from a pattern and a range
 * message chosen by the column kind, so typing is limited to values the field can hold. Both
 * switches cover the same kinds. A kind without a pattern gets a plain editor.
 */
#include "ui/grid_cell_validators.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "ui/readings_grid_model.h"
#include "ui/refusing_validator.h"

namespace korvane {

QString CellInputPattern(GridColumnKind kind) {
  switch (kind) {
    // A reading is a byte of 0 … 99.
    case GridColumnKind::Reading: return QStringLiteral("\\d{0,2}");
    // Depths from 0 to 30.00 mm with up to two decimals.
    case GridColumnKind::Measurement:
    case GridColumnKind::AreaCarbonation:
    case GridColumnKind::CalcCarbonation:
      // Matches 0 to 29.99 with up to two decimals, or 30 with only zero decimals: "29.99" and
      // "30.00" match, while "30.5" and "31" do not. Because the whole pattern is optional, an
      // empty text also matches.
      return QStringLiteral("(([12]?\\d)(\\.\\d{0,2})?|30(\\.0{0,2})?)?");
    // Core strengths up to 99 MPa with up to two decimals.
    case GridColumnKind::CoreStrength:
      // Matches 0 to 98.99, or 99 with only zero decimals: "98.75" matches and "99.5" does not.
      return QStringLiteral("(([1-8]?\\d|9[0-8])(\\.\\d{0,2})?|99(\\.0{0,2})?)?");
    default: return {};
  }
}

QString CellInputRange(GridColumnKind kind) {
  switch (kind) {
    case GridColumnKind::Reading: return QStringLiteral("回弹值为 0～99 的整数");
    case GridColumnKind::Measurement:
    case GridColumnKind::AreaCarbonation:
    case GridColumnKind::CalcCarbonation: return QStringLiteral("碳化深度为 0～30.00 mm，最多两位小数");
    case GridColumnKind::CoreStrength: return QStringLiteral("芯样强度为 0～99 MPa，最多两位小数");
    default: return {};
  }
}

ReadingsCellDelegate::ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* ReadingsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  // Editors that are not line edits are returned without a validator.
  if (!line) return editor;
  const GridColumnKind kind = model_.ColumnInfo(index.column() + 1).kind;
  QString pattern = CellInputPattern(kind);
  if (!pattern.isEmpty()) {
    // The validator is parented to the line edit, so it is destroyed with the editor.
    auto* validator = new RefusingValidator(pattern, CellInputRange(kind), line);
    validator->SetRefusalSink(sink_);
    line->setValidator(validator);
  }
  return editor;
}

}  // namespace korvane
