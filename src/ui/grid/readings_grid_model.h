#pragma once
// The cells of the readings grid as a table model: one model row per test area (the grid's
// fixed row and column are the view's headers), a text and a background per cell, and the
// edit permission of each column. Model column c is grid column c + 1.

#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <vector>

#include "ui/grid/grid_columns.h"
#include "ui/grid/grid_rows.h"

namespace korvane {

class ReadingsGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ReadingsGridModel(QObject* parent = nullptr);

  // Recreates the columns for the measurements shown (29 grid columns) or hidden (25).
  void SetLayout(bool showCarbonation);
  bool showCarbonation() const { return showCarbonation_; }
  // Readings open for editing only in teaching mode.
  void SetTeachingMode(bool on);

  // Replaces the content; rows are added or removed as needed, so the current cell stays.
  void SetRows(const std::vector<GridRow>& rows);
  int areaRows() const { return static_cast<int>(cells_.size()); }

  // Grid coordinates: area (0-based row below the header row), grid column (1-based).
  const GridColumnInfo& ColumnInfo(int gridColumn) const;
  QString CellText(int area, int gridColumn) const;
  void SetCellText(int area, int gridColumn, const QString& text);
  QString AreaHeader(int area) const;

  void RemoveLastArea();

  static QColor ShadeColor(CellShade shade);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 signals:
  // A cell's edit ended with a new text. The cell keeps showing the record until the member
  // the text is entered into is shown again.
  void cellEdited(int area, int gridColumn, const QString& text);

 private:
  struct Cell {
    QString text;
    CellShade shade = CellShade::Plain;
  };

  bool showCarbonation_ = false;
  bool teachingMode_ = false;
  const std::vector<GridColumnInfo>* columns_;
  std::vector<QString> headers_;
  std::vector<std::vector<Cell>> cells_;
};

}  // namespace korvane
