#pragma once
// What the readings grid's editors accept while typing: only texts their field can hold, so no
// typed value is changed silently when the edit ends (letters stored as 0, 150 stored as 99).

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

#include "ui/grid/grid_columns.h"

class QValidator;

namespace korvane {

class ReadingsGridModel;

// The pattern a cell of this kind accepts while typing (empty text included: it clears the
// cell); an empty pattern for columns that are not edited.
QString CellInputPattern(GridColumnKind kind);

// What a cell of this kind holds, in the words the refusal of a keystroke uses.
QString CellInputRange(GridColumnKind kind);

// Line editors with the pattern of their column; a refused keystroke is named in the editor's
// tooltip and handed to the refusal sink (the status line).
class ReadingsCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  ReadingsCellDelegate(const ReadingsGridModel& model, QObject* parent);
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void SetRefusalSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

 private:
  const ReadingsGridModel& model_;
  std::function<void(const QString&)> sink_;
};

}  // namespace korvane
