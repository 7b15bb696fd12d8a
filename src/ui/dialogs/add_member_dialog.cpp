/*
 * The 添加构件 dialog. The arrow buttons step through the existing members to choose the one the new
 * member copies, and the dialog shows its number, name, area count, depth and strength conclusion,
 * while MemberFieldsForm edits the shared fields. On 确定, a record from NewMemberFrom takes the
 * typed name and the form's fields and is appended evaluated. source_ is the shown index;
 * standard_ is fixed at construction from the current member, or from the print config's template
 * when there are none, and goes to the form on every step.
 */
#include "ui/dialogs/add_member_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/member_adding.h"
#include "document/member_choices.h"
#include "document/member_list_commands.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "ui/common/member_rules_info.h"
#include "ui/common/strength_texts.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/member_fields_form.h"

namespace korvane {
namespace {

// Boxes that show what the new member copies: drawn on the dialog's own background, so that
// they do not look like fields waiting for input.
QLineEdit* ReadOnlyBox(int number, QWidget* parent) {
  // These boxes take no focus, so Tab passes over them.
  QLineEdit* box = NumberedEdit(number, parent);
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette look = box->palette();
  // The box's base is painted in the window colour.
  look.setColor(QPalette::Base, look.color(QPalette::Window));
  box->setPalette(look);
  return box;
}

}  // namespace

AddMemberDialog::AddMemberDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 150, QStringLiteral("添加构件"));
  form_ = new MemberFieldsForm(app_, this, 1003, 1004);
  number_ = ReadOnlyBox(1354, this);
  number_->setFixedWidth(50);
  auto* spin = new QWidget(this);
  spin->setObjectName(QStringLiteral("1377"));
  auto* spinLayout = new QVBoxLayout(spin);
  spinLayout->setContentsMargins(0, 0, 0, 0);
  spinLayout->setSpacing(0);
  auto* up = new QToolButton(spin);
  up->setObjectName(QStringLiteral("1377up"));
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(spin);
  down->setObjectName(QStringLiteral("1377down"));
  down->setArrowType(Qt::DownArrow);
  // The two arrow buttons are stacked with no margin or spacing, each 18 by 11 pixels.
  for (QToolButton* b : {up, down}) {
    b->setFixedSize(18, 11);
    spinLayout->addWidget(b);
  }
  position_ = new QLabel(this);
  position_->setObjectName(QStringLiteral("1348"));
  // The name box is limited to kMaxMemberNameBytes through NumberedEdit.
  name_ = NumberedEdit(1355, this, static_cast<int>(kMaxMemberNameBytes));
  areas_ = ReadOnlyBox(1356, this);
  carbonation_ = ReadOnlyBox(1357, this);
  areas_->setToolTip(QStringLiteral("随所选构件复制；添加后在测区表中增减测区"));
  carbonation_->setToolTip(QStringLiteral("随所选构件复制；添加后在测区表中修改碳化深度"));
  conclusion_ = ReadOnlyBox(1358, this);
  conclusion_->setMinimumWidth(520);
  // Copying the readings is a choice the dialog names: a new member starts empty.
  copyReadings_ = new QCheckBox(QStringLiteral("复制回弹值、碳化深度和芯样强度"), this);
  copyReadings_->setObjectName(QStringLiteral("1378"));
  copyReadings_->setToolTip(QStringLiteral("不勾选时新构件的测区为空，碳化深度为未测"));

  auto* grid = new QGridLayout;
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(new QLabel(QStringLiteral("构件"), this));
  sourceRow->addWidget(number_);
  sourceRow->addWidget(spin);
  sourceRow->addWidget(position_);
  sourceRow->addStretch(1);
  grid->addLayout(sourceRow, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("构件名称"), this), 1, 0);
  grid->addWidget(name_, 1, 1);
  // AddToGrid returns the next free row, and the rows below are placed from it.
  int row = form_->AddToGrid(grid, 2);
  grid->addWidget(new QLabel(QStringLiteral("测区数"), this), row, 0);
  grid->addWidget(areas_, row, 1);
  grid->addWidget(new QLabel(QStringLiteral("碳化深度"), this), row, 2);
  grid->addWidget(carbonation_, row++, 3);
  grid->addWidget(new QLabel(QStringLiteral("强度结论"), this), row, 0);
  grid->addWidget(conclusion_, row++, 1, 1, 3);
  grid->addWidget(copyReadings_, row++, 0, 1, 4);

  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  // Up moves to the next member and down to the previous one.
  connect(up, &QToolButton::clicked, this, [this] { StepSource(1); });
  connect(down, &QToolButton::clicked, this, [this] { StepSource(-1); });
  connect(ok, &QPushButton::clicked, this, &AddMemberDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Toggling the box recomputes the shown depth and conclusion for the same source.
  connect(copyReadings_, &QCheckBox::toggled, this, [this] { ShowCopied(SourceRecord()); });

  const Document& doc = app_.document();
  const int count = doc.members().GetSize();
  // The source starts at the current member, held within range, or at 0 when the list is empty.
  source_ = count > 0 ? std::clamp(doc.currentMember(), 0, count - 1) : 0;
  if (count > 0) standard_ = SelectableStandard(doc.members().ElementAt(source_).standard);
  else standard_ = SelectableStandard(SourceRecord().standard);
  // The linked box starts from the print config's batchLinked.
  form_->linked()->setChecked(app_.printConfig().batchLinked != 0);
  ShowSource(source_);
}

MemberRecord AddMemberDialog::SourceRecord() const {
  const auto& members = app_.document().members();
  // Without members, the print config's template stands in as the source.
  if (members.GetSize() == 0) return UsableMemberTemplate(app_.printConfig().memberTemplate);
  // The clamp keeps a stale source_ inside the list.
  return members.GetAt(std::clamp(source_, 0, members.GetSize() - 1));
}

void AddMemberDialog::StepSource(int step) {
  const int count = app_.document().members().GetSize();
  const int k = source_ + step;
  // A step past either end is ignored. With no members, count is 0, so every step is ignored.
  if (k < 0 || k >= count) return;
  ShowSource(k);
}

void AddMemberDialog::ShowSource(int k) {
  source_ = k;
  const MemberRecord m = SourceRecord();
  const int count = app_.document().members().GetSize();
  // Numbers are shown 1-based. For k 0 with no members the label reads 第1个构件(共0个构件).
  number_->setText(QString::number(k + 1));
  name_->setText(FromGbk(FieldText(m.name)));
  position_->setText(QStringLiteral("第%1个构件(共%2个构件)").arg(k + 1).arg(count));
  // The standard is the current member's (the default without members), whichever member
  // the fields are copied from.
  form_->Load(m, standard_);
  // The area count shown is the source's, whether or not the readings are copied.
  areas_->setText(QString::number(m.areaCount));
  ShowCopied(m);
}

void AddMemberDialog::ShowCopied(const MemberRecord& source) {
  // What the new member will hold: the source's depth and strengths only when copied.
  const bool copied = copyReadings_->isChecked();
  // The conclusion is worked out on the member as it would be added, so unticking the copy box
  // changes it.
  const MemberRecord added = NewMemberFrom(source, copied);
  // -1.0 is passed when nothing is copied, matching a new member whose depth is not yet measured.
  carbonation_->setText(Utf8(ResultOrDashes(copied ? source.meanCarbonation : -1.0f, 1)));
  // The strength range comes from the rules for the source's standard, pumped flag and surface.
  MemberRulesInfo rules = LoadMemberRulesInfo(source, app_.calc());
  conclusion_->setText(Utf8(StrengthConclusion(added, rules.strengthLow, rules.strengthHigh)));
}

void AddMemberDialog::Confirm() {
  // The record is built from the source again at confirmation. The name is set next and the form's
  // fields last, so the form's fields replace the copied ones.
  MemberRecord record = NewMemberFrom(SourceRecord(), copyReadings_->isChecked());
  // Per ToGbk, a name GBK cannot hold becomes an empty string.
  NameNewMemberGbk(record, ToGbk(name_->text()));
  form_->StoreInto(record);
  AppendEvaluatedMember(app_.state(), record);
  accept();
}

}  // namespace korvane
