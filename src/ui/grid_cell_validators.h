#pragma once
// What the readings grid's editors accept while typing: only texts their field can hold, so no
// typed value is changed silently when the edit ends (letters stored as 0, 150 stored as 99).

#include <QString>
#include <QStyledItemDelegate>

#include "ui/grid_columns.h"

class QValidator;

namespace korvane {

class ReadingsGridModel;

// The pattern a cell of this kind accepts while typing (empty text included: it clears the
// cell); an empty pattern for columns that are not edited.
QString CellInputPattern(GridColumnKind kind);

// Line editors with the pattern of their column.
class ReadingsCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;

 private:
  const ReadingsGridModel& model_;
};

}  // namespace korvane
