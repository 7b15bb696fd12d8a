#pragma once
// 强度修正 (dialog 140): whether the member's correction is an amount or a factor, with the
// value derived from the cores; switching the mode resets the value to the neutral one.

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace korvane {

class OpenProject;

class StrengthCorrectionDialog : public QDialog {
  Q_OBJECT

 public:
  StrengthCorrectionDialog(OpenProject& app, int member, QWidget* parent = nullptr);

 private:
  void ShowValue();
  void Confirm();

  OpenProject& app_;
  int member_;
  int mode_;
  float value_;
  QRadioButton* amount_;
  QRadioButton* factor_;
  QLineEdit* valueBox_;
};

}  // namespace korvane
