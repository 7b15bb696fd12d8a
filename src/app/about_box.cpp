/*
 * Builds the About dialog: the 32-pixel application icon spans two rows on the left, the version
 * line sits above an empty label in the middle, and a default 确定 button on the right accepts the
 * dialog.
 */
#include "app/about_box.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/toolbar_icons.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("dlg100");
  setWindowTitle(QStringLiteral("关于 Korvane"));
  SetDialogButtons(this);
  setSizeGripEnabled(false);
  auto* icon = new QLabel(this);
  icon->setPixmap(ApplicationIcon().pixmap(32, 32));
  auto* version = new QLabel(QStringLiteral("Korvane %1 版").arg(QLatin1String(kVersionText)), this);
  version->setObjectName("1345");
  auto* empty = new QLabel(this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName("IDOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version, 0, 1);
  layout->addWidget(empty, 1, 1);
  layout->addWidget(ok, 0, 2, Qt::AlignTop);
  // With SetFixedSize the dialog always takes its layout's size hint and cannot be resized, which
  // matches the size grip being turned off above.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace korvane
