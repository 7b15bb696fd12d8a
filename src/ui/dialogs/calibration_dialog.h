#pragma once
// 率定 (dialog 143): the anvil calibration readings of the current member before and after
// use. Every value is stored into the member as soon as its box is left, so 确定 and 取消
// only close the dialog.

#include <QDialog>
#include <array>

class QLineEdit;

namespace korvane {

class OpenProject;

class CalibrationDialog : public QDialog {
  Q_OBJECT

 public:
  CalibrationDialog(OpenProject& app, int member, QWidget* parent = nullptr);
  ~CalibrationDialog() override;

  // The box of reading i (0 … 2) or of the mean (i = 3) of a row, before or after use.
  QLineEdit* box(bool after, int row, int i) const { return boxes_[after][row][i]; }

 private:
  void ShowAll();
  void Store(bool after, int row, int i);
  void FillRandom();

  OpenProject& app_;
  int member_;
  std::array<std::array<std::array<QLineEdit*, 4>, 4>, 2> boxes_{};
  QLineEdit* centre_;
  QLineEdit* deviation_;
};

}  // namespace korvane
