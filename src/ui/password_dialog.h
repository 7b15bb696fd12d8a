#pragma once
// 权限设置 (dialog 141): asks for the password that guards the teaching-mode switch; 修改
// opens the password change.

#include <QDialog>

class QLineEdit;

namespace korvane {

class Application;

class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PasswordDialog(Application& app, QWidget* parent = nullptr);
  QString password() const;

 private:
  void ChangePassword();

  Application& app_;
  QLineEdit* password_;
};

}  // namespace korvane
