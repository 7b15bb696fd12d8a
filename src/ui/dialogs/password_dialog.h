#pragma once
// 权限设置 (dialog 141): asks for the password that guards the teaching-mode switch; 修改
// opens the password change.

#include <QDialog>

class QLineEdit;

namespace korvane {

class OpenProject;

class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PasswordDialog(OpenProject& app, QWidget* parent = nullptr);
  QString password() const;

 private:
  void ChangePassword();

  OpenProject& app_;
  QLineEdit* password_;
};

}  // namespace korvane
