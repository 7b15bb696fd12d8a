/*
 * Edits the project defaults shown as 工程信息. The constructor lays out one control per ProjectFields
 * entry in three columns: line edits are kept in edits_ by control number, the structure type is
 * an editable combo whose line edit also goes into edits_, and the commission date is a QDateEdit.
 * Show copies a ProjectInfo into the controls, and FromControls reads them back into a new one.
 * Import only fills the controls from a chosen file. Confirm saves a copy of the print config
 * carrying the new defaults, and only after that save succeeds does it update app_'s config in
 * memory and accept.
 */
#include "ui/dialogs/project_info_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "datafile/member_file.h"
#include "model/open_project.h"
#include "records/dates.h"
#include "records/project_fields.h"
#include "settings/print_config_file.h"
#include "settings/settings_file_names.h"
#include "ui/common/gbk_length_validator.h"
#include "ui/common/refusing_validator.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

constexpr const char* kStructureTypes[] = {"砖混", "框架", "剪力墙", "框架-剪力墙", "筒体", "框架筒体"};
// Fields 0–6 go to column 0, 7–12 to column 1 and 13 on to column 2. Example: index 9 is column 1
// row 2, and index 15 is column 2 row 2.
constexpr int kRowsPerColumn = 7;  // 7 + 6 + 7 fields in three columns

// 建筑面积 and 环境温度 are numbers; letters typed into them are refused and named.
void AcceptNumbersOnly(QLineEdit* edit, int control) {
  if (control == 1067) {
    // Up to six digits, optionally followed by a point and up to two decimals, such as 123456.78.
    edit->setValidator(new RefusingValidator(QStringLiteral("\\d{0,6}(\\.\\d{0,2})?"),
                                             QStringLiteral("建筑面积为数字（平方米），最多两位小数"), edit));
  } else if (control == 1064) {
    // An optional minus sign, up to two digits and at most one decimal, such as -12.5.
    edit->setValidator(new RefusingValidator(QStringLiteral("-?\\d{0,2}(\\.\\d)?"),
                                             QStringLiteral("环境温度为数字（℃），最多一位小数"), edit));
  }
}

}  // namespace

ProjectInfoDialog::ProjectInfoDialog(OpenProject& app, const ProjectInfo& start, QWidget* parent)
    : QDialog(parent), app_(app) {
  NameDialog(this, 105, QStringLiteral("工程信息"));
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  int index = 0;
  for (const ProjectField& f : ProjectFields()) {
    // Left column 7 fields, middle 6 (结构类型 … 委托日期), right 7.
    const int column = index < kRowsPerColumn ? 0 : (index < 13 ? 1 : 2);
    const int row = column == 0 ? index : (column == 1 ? index - kRowsPerColumn : index - 13);
    ++index;
    grid->addWidget(new QLabel(Utf8(f.label), this), row, column * 3);
    QWidget* box = nullptr;
    if (f.control == kStructureTypeControl) {
      structure_ = NumberedCombo(f.control, this);
      structure_->setEditable(true);
      for (const char* t : kStructureTypes) structure_->addItem(QString::fromUtf8(t));
      structure_->lineEdit()->setValidator(new GbkLengthValidator(f.limit, structure_));
      // The combo's line edit goes into edits_, so Show and FromControls treat the structure type
      // as plain text.
      edits_[f.control] = structure_->lineEdit();
      box = structure_;
    } else if (f.control == kCommissionDateControl) {
      date_ = new QDateEdit(QDate::currentDate(), this);
      date_->setObjectName(QString::number(f.control));
      date_->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
      date_->setCalendarPopup(true);
      box = date_;
    } else {
      QLineEdit* edit = NumberedEdit(f.control, this, f.limit);
      AcceptNumbersOnly(edit, f.control);
      edits_[f.control] = edit;
      box = edit;
    }
    box->setMinimumWidth(f.limit < 10 ? 80 : 170);
    // Without a unit, the box also takes the unit's grid column.
    if (f.unit.empty()) {
      grid->addWidget(box, row, column * 3 + 1, 1, 2);
    } else {
      grid->addWidget(box, row, column * 3 + 1);
      grid->addWidget(new QLabel(Utf8(f.unit), this), row, column * 3 + 2);
    }
  }
  auto* import = NumberedButton(1049, QStringLiteral("导入信息"), this);
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* buttons = ButtonRow({ok, cancel}, {import});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addSpacing(8);
  layout->addLayout(buttons);

  connect(import, &QPushButton::clicked, this, &ProjectInfoDialog::Import);
  connect(ok, &QPushButton::clicked, this, &ProjectInfoDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  values_ = start;
  Show(values_);
}

void ProjectInfoDialog::Show(const ProjectInfo& info) {
  for (const ProjectField& f : ProjectFields()) {
    if (f.control == kCommissionDateControl) continue;
    // Texts from files may be longer than a box accepts: shown cut to the limit.
    QString text = FromGbk(ProjectFieldText(info, f));
    while (!GbkLengthValidator::Fits(text, f.limit) && !text.isEmpty()) text.chop(1);
    edits_.at(f.control)->setText(text);
  }
  // An empty or unreadable 委托日期 shows today.
  auto date = ParseRecordDate(ProjectFieldText(info, *FindProjectField(kCommissionDateControl)));
  date_->setDate(date ? QDate(date->year, date->month, date->day) : QDate::currentDate());
}

ProjectInfo ProjectInfoDialog::FromControls() const {
  ProjectInfo info{};
  for (const ProjectField& f : ProjectFields()) {
    if (f.control == kCommissionDateControl) {
      const QDate d = date_->date();
      // The picked date is always written in FormatDateGbk's form, whatever form the loaded text
      // had.
      SetProjectFieldText(info, f, FormatDateGbk({d.year(), d.month(), d.day()}));
    } else {
      SetProjectFieldText(info, f, ToGbk(edits_.at(f.control)->text()));
    }
  }
  return info;
}

void ProjectInfoDialog::Import() {
  FileDialogOptions options;  // 回弹仪数据文件.KVRA
  auto chosen = app_.ui().ChooseOpenFile(options);
  // A cancelled file choice changes nothing.
  if (!chosen) return;
  auto info = ReadProjectInfoOnly(*chosen);
  if (!info) {
    app_.ui().ShowMessage(info.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  Show(*info);  // nothing is stored until 确定
}

void ProjectInfoDialog::Confirm() {
  ProjectInfo entered = FromControls();
  // A copy is saved, so a failed write leaves app_'s config untouched.
  PrintConfig config = app_.printConfig();
  config.projectDefaults = entered;
  Status saved = SavePrintConfig(app_.dataDir() + std::string(kPrintConfigFileName), config,
                                 PrintConfigSaveMode::Create);
  if (!saved) {
    // The dialog keeps what was typed; nothing is stored that is not on disk.
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Memory is updated only after the file holds the same values.
  app_.printConfig().projectDefaults = entered;
  values_ = entered;
  Show(values_);
  accept();
}

}  // namespace korvane
