/*
 * Builds the shared member-description controls on the owner widget, each with its resource number
 * as objectName. AddToGrid lays them into four grid columns, Load shows a record in them, and
 * StoreInto writes them back. The 关联 box stores its state in the print configuration; while it is
 * ticked, choosing a kind presets the angle and the face. Whether 泵送 is enabled follows the rules
 * loaded for the shown standard.
 */
#include "ui/dialogs/member_fields_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include "calc/standards_catalogue.h"
#include "document/member_adding.h"
#include "model/open_project.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "ui/common/member_rules_info.h"
#include "ui/common/optional_date.h"
#include "ui/common/standard_choices.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// Maps "no entry" (-1) to position 0. Example: a stored value missing from the list shows no
// entry, and StoreInto then writes 0 for it.
int Chosen(QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentIndex(); }

// The picker starts on today and shows dates as year年month月day日, with a calendar pop-up.
QDateEdit* DatePicker(int number, QWidget* owner) {
  auto* picker = new QDateEdit(QDate::currentDate(), owner);
  picker->setObjectName(QString::number(number));
  picker->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
  picker->setCalendarPopup(true);
  return picker;
}

// A casting date is often unknown (members received from the instrument never have one): the
// picker's lowest date stands for "not set" and is stored as an empty date.
const QDate kDateNotSet = DateNotSet();

// The cast-date picker starts at the not-set date, so a new member has no casting date until one
// is picked. The test date has no such state and always holds a real date.
void AllowDateNotSet(QDateEdit* picker) {
  OptionalDate::Install(picker);
  picker->setDate(kDateNotSet);
}

}  // namespace

MemberFieldsForm::MemberFieldsForm(OpenProject& app, QWidget* owner, int castDateControl,
                                   int testDateControl)
    : QObject(owner), app_(app), owner_(owner) {
  kind_ = NumberedCombo(1364, owner);
  FillList(kind_, kMemberKinds);
  linked_ = new QCheckBox(QStringLiteral("关联"), owner);
  linked_->setObjectName(QStringLiteral("1352"));
  angle_ = NumberedCombo(1365, owner);
  FillList(angle_, kAngles);
  moisture_ = NumberedCombo(1366, owner);
  FillList(moisture_, kMoistures);
  texture_ = NumberedCombo(1367, owner);
  FillList(texture_, kTextures);
  face_ = NumberedCombo(1368, owner);
  FillList(face_, kSurfaces);
  standard_ = NumberedCombo(1369, owner);
  FillStandardChoices(standard_, app.calc());
  pumped_ = new QCheckBox(QStringLiteral("泵送"), owner);
  pumped_->setObjectName(QStringLiteral("1350"));
  floor_ = NumberedEdit(1359, owner);
  // Only whole numbers from kFloorLow to kFloorHigh can be typed as the floor.
  floor_->setValidator(new QIntValidator(kFloorLow, kFloorHigh, floor_));
  // The instrument model is limited to 9 bytes; the instrument and certificate numbers are limited
  // to 19 bytes.
  model_ = NumberedEdit(1361, owner, 9);
  number_ = NumberedEdit(1360, owner, 19);
  certificate_ = NumberedEdit(1362, owner, 19);
  grade_ = NumberedCombo(1370, owner);
  for (int k = 0; k < kDesignGradeCount; ++k) grade_->addItem(QString::fromStdString(DesignGradeText(k)));
  calibBefore_ = NumberedCombo(1372, owner);
  calibAfter_ = NumberedCombo(1373, owner);
  // Both calibration boxes list CalibrationValue(0) through CalibrationValue(4); a record stores
  // the position, not the value.
  for (QComboBox* box : {calibBefore_, calibAfter_}) {
    for (int k = 0; k < 5; ++k) box->addItem(QString::number(CalibrationValue(k)));
  }
  castDate_ = DatePicker(castDateControl, owner);
  AllowDateNotSet(castDate_);
  testDate_ = DatePicker(testDateControl, owner);

  connect(kind_, &QComboBox::activated, this, &MemberFieldsForm::OnKindSelected);
  connect(linked_, &QCheckBox::toggled, this, [this](bool on) {
    // Only the in-memory print configuration changes here. Ticking the box applies the current
    // kind's presets at once.
    app_.printConfig().batchLinked = on ? 1 : 0;
    if (on) OnKindSelected(kind_->currentIndex());
  });
  // A standard chosen here may be one with a pumped-concrete correction.
  connect(standard_, &QComboBox::activated, this, [this] { pumped_->setEnabled(true); });
}

// Six rows are used in columns label, control, label, control. Example: first = 2 fills rows 2 to
// 7 and returns 8.
int MemberFieldsForm::AddToGrid(QGridLayout* grid, int row) {
  auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), owner_); };
  // Puts one or two controls side by side without margins so that they fill a single grid cell.
  auto pair = [this](QWidget* a, QWidget* b) {
    auto* w = new QWidget(owner_);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a);
    if (b) l->addWidget(b);
    return w;
  };
  grid->addWidget(label("构件类别"), row, 0);
  grid->addWidget(pair(kind_, linked_), row, 1);
  grid->addWidget(label("测试角度"), row, 2);
  grid->addWidget(angle_, row++, 3);
  grid->addWidget(label("测面状态"), row, 0);
  auto* faces = new QWidget(owner_);
  auto* facesLayout = new QHBoxLayout(faces);
  facesLayout->setContentsMargins(0, 0, 0, 0);
  facesLayout->addWidget(moisture_);
  facesLayout->addWidget(texture_);
  facesLayout->addWidget(face_);
  grid->addWidget(faces, row, 1);
  grid->addWidget(label("规程"), row, 2);
  grid->addWidget(pair(standard_, pumped_), row++, 3);
  grid->addWidget(label("楼层"), row, 0);
  grid->addWidget(floor_, row, 1);
  grid->addWidget(label("仪器型号"), row, 2);
  grid->addWidget(model_, row++, 3);
  grid->addWidget(label("仪器编号"), row, 0);
  grid->addWidget(number_, row, 1);
  grid->addWidget(label("检定号"), row, 2);
  grid->addWidget(certificate_, row++, 3);
  grid->addWidget(label("设计等级"), row, 0);
  grid->addWidget(grade_, row, 1);
  grid->addWidget(label("率定(前/后)"), row, 2);
  grid->addWidget(pair(calibBefore_, calibAfter_), row++, 3);
  grid->addWidget(label("浇筑日期"), row, 0);
  grid->addWidget(castDate_, row, 1);
  grid->addWidget(label("检测日期"), row, 2);
  grid->addWidget(testDate_, row++, 3);
  return row;
}

// An empty or unreadable cast date shows as not set. An unreadable test date leaves the picker on
// the date it already showed.
void MemberFieldsForm::Load(const MemberRecord& m, int standard) {
  const auto cast = ParseRecordDate(FieldText(m.castDate));
  castDate_->setDate(cast ? QDate(cast->year, cast->month, cast->day) : kDateNotSet);
  if (auto d = ParseRecordDate(FieldText(m.testDate))) testDate_->setDate(QDate(d->year, d->month, d->day));
  floor_->setText(QString::number(m.floor));
  model_->setText(FromGbk(FieldText(m.instrumentModel)));
  number_->setText(FromGbk(FieldText(m.instrumentNo)));
  certificate_->setText(FromGbk(FieldText(m.certificateNo)));
  SelectEntry(moisture_, m.moisture);
  SelectEntry(texture_, m.texture);
  SelectEntry(angle_, m.angle);
  SelectEntry(face_, m.surface);
  SelectEntry(calibBefore_, m.calibBefore);
  SelectEntry(calibAfter_, m.calibAfter);
  SelectEntry(kind_, m.kind);
  SelectEntry(grade_, DesignGradeIndex(m));
  SelectEntry(standard_, standard);
  pumped_->setChecked(m.pumped != 0);
  // The pumped rules are judged on a copy carrying the shown standard, which may differ from
  // m.standard.
  MemberRecord shown = m;
  shown.standard = static_cast<int8_t>(standard);
  UpdatePumpedEnabled(shown);
}

void MemberFieldsForm::UpdatePumpedEnabled(const MemberRecord& m) {
  // Loads the member's rules for its standard and enables 泵送 only when PumpedApplies says the
  // pumped correction counts.
  pumped_->setEnabled(PumpedApplies(ShownStandard(m), LoadMemberRulesInfo(m, app_.calc())));
}

void MemberFieldsForm::OnKindSelected(int index) {
  // Nothing is preset unless 关联 is ticked; kinds past position 3, and no entry (-1), are left
  // alone.
  if (!linked_->isChecked()) return;
  // Beams, columns and walls are tested horizontally on a side; slabs upward on the bottom.
  if (index >= 0 && index <= 2) {
    angle_->setCurrentIndex(kHorizontalAngle);
    face_->setCurrentIndex(0);
  } else if (index == 3) {
    angle_->setCurrentIndex(0);
    face_->setCurrentIndex(2);
  }
}

void MemberFieldsForm::StoreInto(MemberRecord& m) const {
  m.kind = static_cast<uint8_t>(Chosen(kind_));
  m.angle = static_cast<uint8_t>(Chosen(angle_));
  m.moisture = static_cast<uint8_t>(Chosen(moisture_));
  m.texture = static_cast<uint8_t>(Chosen(texture_));
  m.surface = static_cast<uint8_t>(Chosen(face_));
  // A standard box with no entry stores kDefaultStandard instead of position 0.
  m.standard = static_cast<int8_t>(standard_->currentIndex() < 0 ? kDefaultStandard : standard_->currentIndex());
  m.pumped = pumped_->isChecked() ? 1 : 0;
  m.floor = FloorFromText(floor_->text().toStdString());
  // With no grade entry the record keeps its old design grade.
  if (grade_->currentIndex() >= 0) SetFieldGbk(m.designGrade, DesignGradeText(grade_->currentIndex()));
  m.calibBefore = static_cast<uint8_t>(Chosen(calibBefore_));
  m.calibAfter = static_cast<uint8_t>(Chosen(calibAfter_));
  SetFieldGbk(m.instrumentModel, ToGbk(model_->text()));
  SetFieldGbk(m.instrumentNo, ToGbk(number_->text()));
  SetFieldGbk(m.certificateNo, ToGbk(certificate_->text()));
  const QDate cast = castDate_->date();
  const QDate test = testDate_->date();
  // The not-set date is written as an empty field, never as a real date; the test date is always
  // written.
  SetFieldGbk(m.castDate, cast == kDateNotSet ? std::string() : FormatDateGbk({cast.year(), cast.month(), cast.day()}));
  SetFieldGbk(m.testDate, FormatDateGbk({test.year(), test.month(), test.day()}));
}

}  // namespace korvane
