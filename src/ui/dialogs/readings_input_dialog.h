#pragma once
// 回弹值与碳化值输入 (dialog 106, teaching mode): the sixteen readings of the current test
// area or of the first N areas typed or filled at random, with carbonation generated around
// a chosen depth, possibly only in two or three areas drawn at random. Nothing reaches the
// member before 确定.

#include <QDialog>

#include "document/readings_input.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace korvane {

class OpenProject;

class ReadingsInputDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReadingsInputDialog(OpenProject& app, QWidget* parent = nullptr);
  ~ReadingsInputDialog() override;

  QTableWidget* grid() const { return grid_; }
  const ReadingsBuffer& buffer() const { return buffer_; }
  int areaCount() const { return n_; }

 private:
  void SetMode(InputMode mode);
  void FillGrid();
  void OnCellChanged(int row, int column);
  int BufferRow(int gridRow) const;
  void FillRandom();
  void Confirm();

  OpenProject& app_;
  ReadingsBuffer buffer_{};
  InputMode mode_ = InputMode::FiveAreas;
  int n_ = 5;
  int first_ = 0;  // first area of the several-area modes
  bool filling_ = false;
  QButtonGroup* modes_;
  QComboBox* countList_;
  QCheckBox* autoAdvance_;
  QCheckBox* carbonation_;
  QComboBox* depth_;
  QLineEdit* below_;
  QLineEdit* above_;
  QLineEdit* centre_;
  QLineEdit* deviation_;
  QCheckBox* threeAreas_;
  QCheckBox* twoAreas_;
  QTableWidget* grid_;
};

}  // namespace korvane
