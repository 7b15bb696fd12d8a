/*
 * Manages the list of people and the print staff and signature settings. Adding and removing
 * people act on app_.people() at once and refill the table and the boxes. Role names and signature
 * choices are kept only in the controls until 确定. Confirm then saves them to the print
 * configuration file and, only after a successful save, copies them into the in-memory
 * configuration and the document's staff names.
 */
#include "ui/dialogs/people_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "model/open_project.h"
#include "records/gbk_text.h"
#include "settings/people_edit.h"
#include "settings/print_config_file.h"
#include "settings/settings_file_names.h"
#include "ui/common/gbk_length_validator.h"
#include "ui/dialogs/add_person_dialog.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// Role boxes 1364 … 1369 and the StaffNames slot each fills.
struct RoleBox {
  // The role box's resource number.
  int control;
  const char* label;
  // The StaffNames and staffCopy index this role reads and writes.
  int slot;
};
constexpr RoleBox kRoles[] = {{1364, "检测人1", kTester1}, {1365, "检测人2", kTester2},
                              {1366, "计算人", kCalculator}, {1367, "审核人", kReviewer},
                              {1368, "批准人", kApprover},  {1369, "负责人", kPersonInCharge}};
// Byte limit, in GBK, for a name typed into a role box.
constexpr int kRoleNameBytes = 9;

}  // namespace

PeopleDialog::PeopleDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 154, QStringLiteral("人员信息"));
  list_ = new QTableWidget(0, 3, this);
  list_->setObjectName(QStringLiteral("1000"));
  list_->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("人员编号"), QStringLiteral("数字签名")});
  list_->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
  for (int c = 0; c < 3; ++c) list_->setColumnWidth(c, 100);
  list_->verticalHeader()->setVisible(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setShowGrid(true);
  list_->setMinimumWidth(320);

  auto* roles = new QGridLayout;
  // Two roles per row. Example: role 3 goes to row 1, with its label in column 2 and its box in
  // column 3.
  for (int i = 0; i < 6; ++i) {
    roles_[i] = NumberedCombo(kRoles[i].control, this);
    roles_[i]->setEditable(true);
    roles_[i]->setInsertPolicy(QComboBox::NoInsert);
    roles_[i]->lineEdit()->setValidator(new GbkLengthValidator(kRoleNameBytes, roles_[i]));
    roles_[i]->setMinimumWidth(110);
    roles->addWidget(new QLabel(QString::fromUtf8(kRoles[i].label), this), i / 2, (i % 2) * 2);
    roles->addWidget(roles_[i], i / 2, (i % 2) * 2 + 1);
  }

  auto* signatures = new QGroupBox(QStringLiteral("打印签名选择"), this);
  auto* sigLayout = new QGridLayout(signatures);
  signatureKind_ = new QButtonGroup(this);
  const char* kinds[] = {"空白签名", "文字签名", "图片签名"};
  for (int k = 0; k < 3; ++k) {
    auto* radio = new QRadioButton(QString::fromUtf8(kinds[k]), signatures);
    radio->setObjectName(QString::number(1381 + k));
    // The button ids 0 to 2 equal the stored signatureKind, so checkedId can be stored as it is.
    signatureKind_->addButton(radio, k);
    sigLayout->addWidget(radio, 0, k);
    signatureOn_[k] = new QCheckBox(QStringLiteral("签名%1").arg(k + 1), signatures);
    signatureOn_[k]->setObjectName(QString::number(1350 + k));
    sigLayout->addWidget(signatureOn_[k], 1, k);
    // Lists the six role labels; its position is the stored signatureRole.
    signatureRole_[k] = NumberedCombo(1370 + k, signatures);
    sigLayout->addWidget(signatureRole_[k], 2, k);
  }

  auto* add = NumberedButton(4, QStringLiteral("添加"), this);
  auto* remove = NumberedButton(5, QStringLiteral("删除"), this);
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* listButtons = ButtonRow({}, {add, remove});
  auto* left = new QVBoxLayout;
  left->addWidget(list_, 1);
  left->addLayout(listButtons);
  auto* right = new QVBoxLayout;
  right->addLayout(roles);
  right->addWidget(signatures);
  right->addStretch(1);
  auto* buttons = ButtonRow({ok, cancel});
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);

  connect(add, &QPushButton::clicked, this, &PeopleDialog::AddPerson);
  connect(remove, &QPushButton::clicked, this, &PeopleDialog::RemoveTicked);
  connect(ok, &QPushButton::clicked, this, &PeopleDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  FillList();
  FillBoxes();
  const PrintConfig& config = app_.printConfig();
  // A stored kind of 3 or more checks no radio, and Confirm then keeps the stored kind.
  if (config.signatureKind < 3) signatureKind_->button(config.signatureKind)->setChecked(true);
  for (int i = 0; i < 6; ++i) {
    // Stored names are shown as typed text, so a name missing from the people list still shows.
    roles_[i]->setEditText(FromGbk(FieldText(config.staffCopy[kRoles[i].slot])));
  }
  for (int k = 0; k < 3; ++k) {
    signatureOn_[k]->setChecked(config.signatureOn[k] != 0);
    // The stored byte is read as signed. Example: 255 becomes -1 and shows no entry, and Confirm
    // writes -1 back as 255.
    const int role = static_cast<int8_t>(config.signatureRole[k]);
    SelectEntry(signatureRole_[k], role);
  }
}

void PeopleDialog::FillList() {
  const PeopleList& people = app_.people();
  // Clearing to zero rows first drops the old items before the new ones are set.
  list_->setRowCount(0);
  list_->setRowCount(static_cast<int>(people.size()));
  // Each person goes in at the top: the newest is the first row.
  const int n = static_cast<int>(people.size());
  for (int i = 0; i < n; ++i) {
    const PersonRecord& p = people[static_cast<std::size_t>(i)];
    // Example: with three people, person 0 lands on row 2 and person 2 on row 0.
    const int row = n - 1 - i;
    auto* name = new QTableWidgetItem(FromGbk(FieldText(p.name)));
    // The name cell carries the tick that RemoveTicked reads.
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    name->setCheckState(Qt::Unchecked);
    name->setTextAlignment(Qt::AlignCenter);
    list_->setItem(row, 0, name);
    list_->setItem(row, 1, new QTableWidgetItem(FromGbk(FieldText(p.personNo))));
    list_->setItem(row, 2, new QTableWidgetItem(p.hasSignature ? QStringLiteral("有") : QStringLiteral("无")));
  }
}

void PeopleDialog::FillBoxes() {
  // Refilling leaves every role box with no entry and empty text, so after an add or a removal any
  // typed role name is gone.
  for (QComboBox* box : roles_) {
    box->clear();
    for (const PersonRecord& p : app_.people()) box->addItem(FromGbk(FieldText(p.name)));
    box->setCurrentIndex(-1);
    box->setEditText(QString());
  }
  for (QComboBox* box : signatureRole_) {
    box->clear();
    for (const RoleBox& role : kRoles) box->addItem(QString::fromUtf8(role.label));
    box->setCurrentIndex(-1);
  }
}

void PeopleDialog::AddPerson() {
  AddPersonDialog dialog(app_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  FillList();
  FillBoxes();
}

void PeopleDialog::RemoveTicked() {
  std::vector<std::string> numbers;
  for (int row = 0; row < list_->rowCount(); ++row) {
    // People are picked by their person number in column 1, converted back to GBK.
    if (list_->item(row, 0)->checkState() == Qt::Checked) numbers.push_back(ToGbk(list_->item(row, 1)->text()));
  }
  // A failed removal shows the error and leaves the table as it was.
  Status saved = RemovePeople(app_.people(), numbers, app_.dataDir() + std::string(kPeopleFileName));
  if (!saved) {
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  FillList();
  FillBoxes();
}

void PeopleDialog::Confirm() {
  PrintConfig config = app_.printConfig();
  StaffNames staff = app_.document().staff();
  // Each typed name goes to both the print configuration and the document's staff names.
  for (int i = 0; i < 6; ++i) {
    const std::string name = ToGbk(roles_[i]->currentText());
    SetFieldGbk(config.staffCopy[kRoles[i].slot], name);
    SetFieldGbk(staff.slot[kRoles[i].slot], name);
  }
  if (signatureKind_->checkedId() >= 0) config.signatureKind = static_cast<uint8_t>(signatureKind_->checkedId());
  for (int k = 0; k < 3; ++k) {
    config.signatureOn[k] = signatureOn_[k]->isChecked() ? 1 : 0;
    // No entry (-1) is stored as byte 255 through the signed cast.
    config.signatureRole[k] = static_cast<uint8_t>(static_cast<int8_t>(signatureRole_[k]->currentIndex()));
  }
  Status saved = SavePrintConfig(app_.dataDir() + std::string(kPrintConfigFileName), config,
                                 PrintConfigSaveMode::Create);
  // On a failed save neither the configuration nor the document changes.
  if (!saved) {
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  app_.printConfig() = config;
  app_.document().staff() = staff;
  app_.document().NotifyProjectChanged();
  accept();
}

}  // namespace korvane
