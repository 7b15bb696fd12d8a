#pragma once
// The editors of the readings grid's cells: line editors with the pattern of their column, so
// that only texts the field can hold are typed.

#include <QString>
#include <QStyledItemDelegate>
#include <functional>

namespace korvane {

class ReadingsGridModel;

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
