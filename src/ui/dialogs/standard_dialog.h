#pragma once
// 规程选择 (dialog 132): the standard of the current member, chosen from the 29 standards.

#include <QDialog>

class QComboBox;

namespace korvane {

struct CalcContext;

class StandardDialog : public QDialog {
  Q_OBJECT

 public:
  StandardDialog(int standard, const CalcContext& calc, QWidget* parent = nullptr);
  int standard() const;

 private:
  QComboBox* list_;
};

}  // namespace korvane
