/*
 * Shows the member's current standard preselected in a combo box and, after 确定, returns the chosen
 * row. The row index serves as the standard number both ways, so the choices have to be filled in
 * standard order.
 */
#include "ui/dialogs/standard_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "calc/standards_catalogue.h"
#include "ui/common/standard_choices.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

StandardDialog::StandardDialog(int standard, const CalcContext& calc, QWidget* parent) : QDialog(parent) {
  NameDialog(this, 132, QStringLiteral("规程选择"));
  list_ = NumberedCombo(1071, this);
  FillStandardChoices(list_, calc);
  list_->setCurrentIndex(standard);
  list_->setMinimumWidth(220);
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("规程"), this));
  row->addWidget(list_, 1);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// -1 when the combo has no current row.
int StandardDialog::standard() const { return list_->currentIndex(); }

}  // namespace korvane
