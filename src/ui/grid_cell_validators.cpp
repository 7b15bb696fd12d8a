#include "ui/grid_cell_validators.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "ui/readings_grid_model.h"

namespace korvane {

QString CellInputPattern(GridColumnKind kind) {
  switch (kind) {
    // A reading is a byte of 0 … 99.
    case GridColumnKind::Reading: return QStringLiteral("\\d{0,2}");
    // Depths from 0 to 30.00 mm with up to two decimals.
    case GridColumnKind::Measurement:
    case GridColumnKind::AreaCarbonation:
    case GridColumnKind::CalcCarbonation:
      return QStringLiteral("(([12]?\\d)(\\.\\d{0,2})?|30(\\.0{0,2})?)?");
    // Core strengths up to 99 MPa with up to two decimals.
    case GridColumnKind::CoreStrength:
      return QStringLiteral("(([1-8]?\\d|9[0-8])(\\.\\d{0,2})?|99(\\.0{0,2})?)?");
    default: return {};
  }
}

ReadingsCellDelegate::ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* ReadingsCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  auto* line = qobject_cast<QLineEdit*>(editor);
  if (!line) return editor;
  QString pattern = CellInputPattern(model_.ColumnInfo(index.column() + 1).kind);
  if (!pattern.isEmpty()) {
    line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
  }
  return editor;
}

}  // namespace korvane
