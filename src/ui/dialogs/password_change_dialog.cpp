/*
 * Changes the stored password. CheckPasswordChange judges the old password and the two new
 * entries. A rejection shows its message and clears only the boxes it concerns. On acceptance a
 * copy of the settings gets the new password and is saved to the settings file. Only a successful
 * save replaces the settings in memory and closes the dialog.
 */
#include "ui/dialogs/password_change_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/open_project.h"
#include "settings/password_change.h"
#include "settings/settings_file.h"
#include "settings/settings_file_names.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

PasswordChangeDialog::PasswordChangeDialog(OpenProject& app, QWidget* parent)
    : QDialog(parent), app_(app) {
  NameDialog(this, 142, QStringLiteral("修改密码"));
  old_ = NumberedEdit(1339, this);
  new_ = NumberedEdit(1340, this);
  confirm_ = NumberedEdit(1341, this);
  auto* layout = new QGridLayout(this);
  int row = 0;
  // Each box hides its characters and gets a label in column 0.
  for (auto [edit, label] : {std::pair{old_, "输入原密码"}, {new_, "输入新密码"}, {confirm_, "确认新密码"}}) {
    edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(180);
    layout->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    layout->addWidget(edit, row++, 1);
  }
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* buttons = ButtonRow({ok, cancel});
  layout->addLayout(buttons, row, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &PasswordChangeDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordChangeDialog::Confirm() {
  PasswordChangeCheck check = CheckPasswordChange(app_.settings().password, old_->text().toStdString(),
                                                  new_->text().toStdString(),
                                                  confirm_->text().toStdString());
  if (check.verdict != PasswordChangeVerdict::Accepted) {
    app_.ui().ShowMessage(check.message, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    // A wrong old password clears only the old box; two differing new entries clear both new
    // boxes. Any other rejection leaves all three boxes as typed.
    if (check.verdict == PasswordChangeVerdict::WrongOldPassword) old_->clear();
    if (check.verdict == PasswordChangeVerdict::NewPasswordsDiffer) {
      new_->clear();
      confirm_->clear();
    }
    return;
  }
  SettingsRecord changed = app_.settings();
  StorePassword(changed, check.newPassword);
  Status saved = SaveSettings(app_.dataDir() + std::string(kSettingsFileName), changed);
  if (!saved) {
    // The old password stays in force: the new one would be lost at the next start.
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Memory changes only after the file was written, so the file and the running settings agree.
  app_.settings() = changed;
  accept();
}

}  // namespace korvane
