/*
 * Builds the 全部应用 dialog. Two radio buttons choose every member or only the ticked ones, and
 * twelve check boxes, laid out four to a row from kBoxes, choose which fields to copy. Apply turns
 * the ticked boxes into a bit mask and hands it, with the target indices and the record copied
 * when the dialog opened, to ApplyToMembers.
 */
#include "ui/dialogs/apply_to_all_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "document/apply_to_members.h"
#include "model/open_project.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// One field check box: its control number, its label, and the bit it adds to the mask in Apply.
// Entry i of kBoxes belongs to fields_[i].
struct FieldBox {
  int control;
  const char* text;
  unsigned field;
};
constexpr FieldBox kBoxes[] = {
    {1350, "浇筑日期", kApplyCastDate},    {1351, "检测日期", kApplyTestDate},
    {1352, "设计等级", kApplyGrade},       {1353, "楼层", kApplyFloor},
    {1354, "仪器型号", kApplyModel},       {1355, "仪器编号", kApplyNumber},
    {1356, "仪器检定号", kApplyCertificate}, {1357, "率定值", kApplyCalibration},
    {1358, "测试面状况", kApplySurface},    {1359, "泵送标志", kApplyPumped},
    {1360, "规程", kApplyStandard},        {1362, "构件类型", kApplyKind},
};

}  // namespace

ApplyToAllDialog::ApplyToAllDialog(OpenProject& app, const MemberRecord& source, QWidget* parent)
    : QDialog(parent), app_(app), source_(source) {
  NameDialog(this, 152, QStringLiteral("全部应用"));
  all_ = new QRadioButton(QStringLiteral("应用到所有构件"), this);
  all_->setObjectName(QStringLiteral("1382"));
  ticked_ = new QRadioButton(QStringLiteral("应用到指定构件"), this);
  ticked_->setObjectName(QStringLiteral("1381"));
  all_->setChecked(true);
  selectAll_ = new QCheckBox(QStringLiteral("全选"), this);
  selectAll_->setObjectName(QStringLiteral("1361"));
  auto* grid = new QGridLayout;
  grid->addWidget(all_, 0, 0, 1, 2);
  grid->addWidget(ticked_, 0, 2, 1, 2);
  grid->addWidget(selectAll_, 1, 0);
  // Box i goes to row 2 + i / 4, column i % 4; box 5 (仪器编号) lands at row 3, column 1.
  for (int i = 0; i < 12; ++i) {
    fields_[i] = new QCheckBox(QString::fromUtf8(kBoxes[i].text), this);
    fields_[i]->setObjectName(QString::number(kBoxes[i].control));
    grid->addWidget(fields_[i], 2 + i / 4, i % 4);
  }
  // A list the dialog carries without using it.
  auto* unused = new QListWidget(this);
  unused->setObjectName(QStringLiteral("1000"));
  unused->setEnabled(false);
  unused->hide();

  auto* ok = NumberedButton(1, QStringLiteral("应用"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // 全选 sets every field box to its own new state; ticking field boxes afterwards does not change
  // 全选.
  connect(selectAll_, &QCheckBox::clicked, this, [this](bool on) {
    for (QCheckBox* box : fields_) box->setChecked(on);
  });
  connect(ok, &QPushButton::clicked, this, &ApplyToAllDialog::Apply);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ApplyToAllDialog::Apply() {
  unsigned fields = 0;
  for (int i = 0; i < 12; ++i) {
    // Example: with only 浇筑日期 and 楼层 ticked, fields ends up as kApplyCastDate | kApplyFloor.
    if (fields_[i]->isChecked()) fields |= kBoxes[i].field;
  }
  std::vector<int> targets;
  if (all_->isChecked()) {
    // Every member by index, from 0 to size − 1; with no members the list stays empty.
    for (int i = 0; i < app_.document().members().GetSize(); ++i) targets.push_back(i);
  } else {
    targets = app_.TickedMembers();
  }
  // source_ is the copy taken in the constructor, so later changes to the panel do not reach it.
  ApplyToMembers(app_.state(), targets, source_, fields);
  accept();
}

}  // namespace korvane
