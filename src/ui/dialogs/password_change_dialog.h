#pragma once
// 修改密码 (dialog 142): the old password once, the new one twice. The checks come in a
// fixed order, each with its own message; the new password is stored scrambled in tarn.ini.

#include <QDialog>

class QLineEdit;

namespace korvane {

class OpenProject;

class PasswordChangeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PasswordChangeDialog(OpenProject& app, QWidget* parent = nullptr);

 private:
  void Confirm();

  OpenProject& app_;
  QLineEdit* old_;
  QLineEdit* new_;
  QLineEdit* confirm_;
};

}  // namespace korvane
