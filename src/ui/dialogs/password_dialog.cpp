/*
 * Asks for a password. 确定 only accepts; the caller reads what was typed through password(). 修改
 * opens the password change as a child dialog.
 */
#include "ui/dialogs/password_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/open_project.h"
#include "settings/password_change.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/password_change_dialog.h"

namespace korvane {

PasswordDialog::PasswordDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 141, QStringLiteral("权限设置"));
  password_ = NumberedEdit(1338, this);
  password_->setEchoMode(QLineEdit::Password);
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* change = NumberedButton(1340, QStringLiteral("修改"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("密码:"), this), 0, 0);
  layout->addWidget(password_, 0, 1, 1, 2);
  auto* buttons = ButtonRow({ok, cancel}, {change});
  layout->addLayout(buttons, 1, 0, 1, 3);
  password_->setMinimumWidth(200);

  // No check happens here; the entered text is judged by whoever opened the dialog.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(change, &QPushButton::clicked, this, &PasswordDialog::ChangePassword);
}

QString PasswordDialog::password() const { return password_->text(); }

// The success message appears only when the change dialog was accepted; the typed password box is
// left as it was.
void PasswordDialog::ChangePassword() {
  PasswordChangeDialog dialog(app_, this);
  if (dialog.exec() == QDialog::Accepted) {
    app_.ui().ShowMessage(kMsgPasswordChanged, kDefaultCaption, MsgButtons::Ok, MsgIcon::Information);
  }
}

}  // namespace korvane
