/*
 * Opens with the member's stored mode and value and lets the user switch between an amount and a
 * factor. On 确定 it parses the typed text, checks it with CheckStrengthCorrection and stores it
 * through SetStrengthCorrection. A non-number or a refused value shows a warning and keeps the
 * dialog open.
 */
#include "ui/dialogs/strength_correction_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "calc/strength_correction.h"
#include "document/member_choices.h"
#include "model/open_project.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

constexpr std::string_view kMsgCorrectionNotANumber = "修正值须为数字，请重新输入";

}  // namespace

StrengthCorrectionDialog::StrengthCorrectionDialog(OpenProject& app, int member, QWidget* parent)
    : QDialog(parent), app_(app), member_(member) {
  NameDialog(this, 140, QStringLiteral("强度修正"));
  const MemberRecord& m = app_.document().members().ElementAt(member);
  // Any stored mode other than the factor is treated as an amount.
  mode_ = m.correctionMode == kCorrectionFactor ? kCorrectionFactor : kCorrectionAmount;
  value_ = m.correctionValue;
  amount_ = new QRadioButton(QStringLiteral("强度修正量"), this);
  amount_->setObjectName(QStringLiteral("1334"));
  factor_ = new QRadioButton(QStringLiteral("强度修正系数"), this);
  factor_->setObjectName(QStringLiteral("1335"));
  (mode_ == kCorrectionFactor ? factor_ : amount_)->setChecked(true);
  // The lab types the correction it settled on (from its own cores or specimens); the value
  // derived from cores typed in the readings grid is shown as the starting point.
  valueBox_ = NumberedEdit(1332, this);
  valueBox_->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("-?[0-9]{0,2}(\\.[0-9]{0,2})?")), valueBox_));
  valueBox_->setToolTip(QStringLiteral("修正量 -20～50 MPa，修正系数 0.5～2.0"));
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(amount_, 0, 0);
  grid->addWidget(factor_, 1, 0);
  grid->addWidget(valueBox_, 0, 1, 2, 1);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(amount_, &QRadioButton::clicked, this, [this] {
    // Each click resets to the neutral value, even when the same mode is clicked again, so a typed
    // value is lost.
    mode_ = kCorrectionAmount;
    value_ = 0.0f;
    valueBox_->setText(QStringLiteral("0.00"));
  });
  connect(factor_, &QRadioButton::clicked, this, [this] {
    mode_ = kCorrectionFactor;
    value_ = 1.0f;
    valueBox_->setText(QStringLiteral("1.00"));
  });
  connect(ok, &QPushButton::clicked, this, &StrengthCorrectionDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Factors show two decimals and amounts one: a factor of 1.2 reads "1.20", an amount of 3 reads
  // "3.0".
  ShowValue();
}

void StrengthCorrectionDialog::ShowValue() {
  valueBox_->setText(QString::number(static_cast<double>(value_), 'f', mode_ == kCorrectionFactor ? 2 : 1));
}

void StrengthCorrectionDialog::Confirm() {
  bool number = false;
  const double typed = valueBox_->text().toDouble(&number);
  if (!number) {
    app_.ui().ShowMessage(kMsgCorrectionNotANumber, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Kept in value_ before the check, so a refused value is what the box and the member state are
  // compared against next time.
  value_ = static_cast<float>(typed);
  if (auto refusal = CheckStrengthCorrection(mode_, value_)) {
    app_.ui().ShowMessage(*refusal, kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Written only after both checks pass; accept() follows so the caller sees Accepted only when
  // the change is stored.
  SetStrengthCorrection(app_.state(), member_, mode_, value_);
  accept();
}

}  // namespace korvane
