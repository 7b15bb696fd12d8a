#include "ui/common/standard_choices.h"

#include <QBrush>
#include <QComboBox>
#include <QPalette>

#include "calc/calc_context.h"
#include "calc/rule_file_status.h"
#include "calc/standards_catalogue.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

void FillStandardChoices(QComboBox* box, const CalcContext& ctx) {
  box->clear();
  for (int i = 0; i < kStandardCount; ++i) box->addItem(Utf8(StandardName(i)));
  MarkStandardChoices(box, ctx);
  // The closed box tells the same about the standard it shows.
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [box](int index) {
    box->setToolTip(box->itemData(index, Qt::ToolTipRole).toString());
  });
}

void MarkStandardChoices(QComboBox* box, const CalcContext& ctx) {
  const QBrush grey = box->palette().brush(QPalette::Disabled, QPalette::Text);
  CalcContext quiet = ctx;
  quiet.status = nullptr;  // looking at the files is no evaluation: nothing for the status line
  for (const StandardStatus& s : ListStandardStatus(quiet)) {
    if (s.index >= box->count()) continue;
    if (s.Ready()) {
      box->setItemData(s.index, QVariant(), Qt::ForegroundRole);
      box->setItemData(s.index, QVariant(), Qt::ToolTipRole);
    } else {
      // Still selectable: a lab may choose the standard first and bring its file later.
      box->setItemData(s.index, grey, Qt::ForegroundRole);
      box->setItemData(s.index, kStandardCannotCompute, Qt::ToolTipRole);
    }
  }
  box->setToolTip(box->itemData(box->currentIndex(), Qt::ToolTipRole).toString());
}

}  // namespace korvane
