/*
 * Builds the 批量添加构件 dialog and runs its two steps. The constructor fills the shared member fields
 * and the batch numbers from the remembered print config. 刷新 (Generate) stores the form over a
 * usable template, reads the numbers and generates the members into generated_. It then fills one
 * preview row per member and writes the values back into the in-memory config. 添加 (Add) first
 * saves that config to its file, then appends whatever the last 刷新 produced to the document and
 * closes.
 */
#include "ui/dialogs/batch_add_dialog.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calc/rule_cache.h"
#include "document/member_adding.h"
#include "document/member_choices.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "records/number_text.h"
#include "settings/print_config_file.h"
#include "settings/settings_file_names.h"
#include "ui/common/member_rules_info.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/member_fields_form.h"

namespace korvane {
namespace {

// Room for the three-digit number after the prefix in a 46-byte name.
constexpr int kPrefixBytes = 40;

// Formats millimetres with one decimal, so 1.5 becomes "1.5".
QString Mm(double mm) { return QString::asprintf("%0.1f", mm); }

}  // namespace

BatchAddDialog::BatchAddDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 151, QStringLiteral("批量添加构件"));
  const PrintConfig& config = app_.printConfig();
  // Here 1004 is the casting date and 1003 the test date.
  form_ = new MemberFieldsForm(app_, this, 1004, 1003);
  prefix_ = NumberedEdit(1355, this, kPrefixBytes);
  // Integer edit with a range validator. The validator only limits typing; Params later reads the
  // leading integer of whatever text is there.
  auto number = [this](int control, int low, int high) {
    QLineEdit* e = NumberedEdit(control, this);
    e->setValidator(new QIntValidator(low, high, e));
    e->setFixedWidth(60);
    return e;
  };
  // Depth edit for 0 to 30 with at most two decimals, written without exponents.
  auto depth = [this](int control) {
    QLineEdit* e = NumberedEdit(control, this);
    auto* v = new QDoubleValidator(0.0, 30.0, 2, e);
    v->setNotation(QDoubleValidator::StandardNotation);
    e->setValidator(v);
    e->setFixedWidth(60);
    return e;
  };
  count_ = number(1357, 0, kMaxBatchCount);
  areas_ = number(1356, 1, kMaxAreas);
  start_ = number(1375, 0, 99999);
  reboundMid_ = number(1363, 0, 99);
  reboundDev_ = number(1371, 0, 99);
  carbonationMid_ = depth(1374);
  carbonationLow_ = depth(1376);
  carbonationHigh_ = depth(1377);
  threeAreas_ = new QCheckBox(QStringLiteral("随机生成3测区碳化"), this);
  threeAreas_->setObjectName(QStringLiteral("1354"));
  twoAreas_ = new QCheckBox(QStringLiteral("随机生成2测区碳化"), this);
  twoAreas_->setObjectName(QStringLiteral("1358"));

  // Seven columns: a tick box, the rebound minimum and maximum, three carbonation readings and the
  // strength conclusion.
  preview_ = new QTableWidget(0, 7, this);
  preview_->setObjectName(QStringLiteral("1000"));
  preview_->setHorizontalHeaderLabels({QString(), QStringLiteral("最小"), QStringLiteral("最大"),
                                       QStringLiteral("碳化1"), QStringLiteral("碳化2"),
                                       QStringLiteral("碳化3"), QStringLiteral("强度结论")});
  preview_->setColumnWidth(0, 24);  // the check box
  for (int c = 1; c <= 5; ++c) preview_->setColumnWidth(c, 60);
  preview_->setColumnWidth(6, 500);
  preview_->verticalHeader()->setVisible(false);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setMinimumHeight(150);
  // Wide enough for the whole 强度结论 text.
  preview_->setMinimumWidth(24 + 5 * 60 + 500 + 24);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("构件名称"), this), 0, 0);
  grid->addWidget(prefix_, 0, 1);
  form_->AddToGrid(grid, 1);
  auto* numbers = new QGridLayout;
  const std::pair<const char*, QLineEdit*> fields[] = {
      {"构件数", count_},           {"测区数", areas_},          {"起始编号", start_},
      {"回弹中间值", reboundMid_},  {"回弹正负偏差", reboundDev_}, {"碳化中间值", carbonationMid_},
      {"碳化负偏差", carbonationLow_}, {"碳化正偏差", carbonationHigh_}};
  for (int i = 0; i < 8; ++i) {
    numbers->addWidget(new QLabel(QString::fromUtf8(fields[i].first), this), i / 4, (i % 4) * 2);
    numbers->addWidget(fields[i].second, i / 4, (i % 4) * 2 + 1);
  }
  numbers->addWidget(threeAreas_, 2, 0, 1, 4);
  numbers->addWidget(twoAreas_, 2, 4, 1, 4);

  auto* add = NumberedButton(1, QStringLiteral("添加"), this);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);
  auto* refresh = NumberedButton(4, QStringLiteral("刷新"), this);
  refresh->setDefault(true);
  auto* buttons = ButtonRow({refresh, add, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(numbers);
  layout->addWidget(preview_, 1);
  layout->addLayout(buttons);

  // Ticking one random-carbonation box unticks the other, so at most one is on; both may be off.
  connect(threeAreas_, &QCheckBox::toggled, this, [this](bool on) { if (on) twoAreas_->setChecked(false); });
  connect(twoAreas_, &QCheckBox::toggled, this, [this](bool on) { if (on) threeAreas_->setChecked(false); });
  connect(refresh, &QPushButton::clicked, this, &BatchAddDialog::Generate);
  connect(add, &QPushButton::clicked, this, &BatchAddDialog::Add);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: the remembered template and values.
  form_->linked()->setChecked(config.batchLinked != 0);
  const MemberRecord t = UsableMemberTemplate(config.memberTemplate);
  form_->Load(t, SelectableStandard(t.standard));
  // The prefix is not remembered: it always opens as KR.
  prefix_->setText(QStringLiteral("KR"));
  count_->setText(QString::number(config.batchCount));
  areas_->setText(QString::number(config.batchAreaCount));
  start_->setText(QString::number(config.batchStartNumber));
  reboundMid_->setText(QString::number(config.batchReboundMid));
  reboundDev_->setText(QString::number(config.batchReboundDev));
  // The config keeps depths in quarter millimetres and the boxes show millimetres: a stored 6
  // shows as 1.5.
  carbonationMid_->setText(Mm(config.batchCarbonationMid * 0.25));
  carbonationLow_->setText(Mm(config.batchCarbonationLow * 0.25));
  carbonationHigh_->setText(Mm(config.batchCarbonationHigh * 0.25));
  // A stored mode of 1 or 2 ticks the three- or two-area box and 0 ticks neither, the same
  // encoding Params produces.
  threeAreas_->setChecked(config.batchRandomCarbonation == 1);
  twoAreas_->setChecked(config.batchRandomCarbonation == 2);
}

BatchAddParams BatchAddDialog::Params() const {
  // Both readers take the leading number of the text, so text with trailing characters still
  // yields its number.
  auto whole = [](QLineEdit* e) { return static_cast<int>(LeadingInt(e->text().toStdString())); };
  auto real = [](QLineEdit* e) { return LeadingDouble(e->text().toStdString()); };
  BatchAddParams p;
  p.prefixGbk = ToGbk(prefix_->text());
  p.count = whole(count_);
  p.areaCount = whole(areas_);
  p.startNumber = whole(start_);
  p.reboundMid = whole(reboundMid_);
  p.reboundDev = whole(reboundDev_);
  p.carbonationMidMm = real(carbonationMid_);
  p.carbonationLowMm = real(carbonationLow_);
  p.carbonationHighMm = real(carbonationHigh_);
  // 1 for three areas, 2 for two, 0 for none; the toggles above keep the first two from both being
  // set.
  p.randomCarbonation = threeAreas_->isChecked() ? 1 : (twoAreas_->isChecked() ? 2 : 0);
  return p;
}

void BatchAddDialog::Generate() {
  // A fresh usable template on each 刷新, with the form's current fields stored over it, so every
  // refresh uses the latest entries.
  MemberRecord base = UsableMemberTemplate(app_.printConfig().memberTemplate);
  form_->StoreInto(base);
  const BatchAddParams p = Params();
  RulePass pass(app_.calc().cache);  // every generated member shares the template's rule file
  generated_ = GenerateBatch(base, p, app_.state().random, app_.calc());
  // The range of the conclusions: all members have the template's standard, pumped flag and
  // surface.
  const MemberRulesInfo rules = LoadMemberRulesInfo(base, app_.calc());
  // Clearing to zero rows first drops the previous preview items before the new rows are made.
  preview_->setRowCount(0);
  preview_->setRowCount(static_cast<int>(generated_.size()));
  for (int j = 0; j < static_cast<int>(generated_.size()); ++j) {
    const GeneratedMember& g = generated_[static_cast<std::size_t>(j)];
    auto* tick = new QTableWidgetItem;
    tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    tick->setCheckState(Qt::Unchecked);
    preview_->setItem(j, 0, tick);
    // The rebound range is the same on every row: a middle of 35 and a deviation of 3 show 32 and
    // 38.
    preview_->setItem(j, 1, new QTableWidgetItem(QString::number(p.reboundMid - p.reboundDev)));
    preview_->setItem(j, 2, new QTableWidgetItem(QString::number(p.reboundMid + p.reboundDev)));
    for (int k = 0; k < 3; ++k) {
      // Only the carbonation of the member's shownArea is shown. A negative reading shows as --,
      // any other as its value times 0.25 with two decimals, so 7 shows 1.75.
      const int8_t q = g.record.carbonationReadings[g.shownArea][k];
      preview_->setItem(j, 3 + k, new QTableWidgetItem(q < 0 ? QStringLiteral("--") : QString::asprintf("%0.2f", q * 0.25)));
    }
    // Each conclusion is judged against the strength range of the shared rules loaded above.
    preview_->setItem(j, 6, new QTableWidgetItem(Utf8(StrengthConclusion(g.record, rules.strengthLow, rules.strengthHigh))));
  }
  // The typed values, the linked flag and the last generated record (null when nothing was
  // generated) go into the in-memory config; Add writes that config to its file.
  RememberBatchParams(app_.printConfig(), p, form_->linked()->isChecked(),
                      generated_.empty() ? nullptr : &generated_.back().record);
}

void BatchAddDialog::Add() {
  // The config is saved in Create mode before anything is appended.
  Status saved = SavePrintConfig(app_.dataDir() + std::string(kPrintConfigFileName), app_.printConfig(),
                                 PrintConfigSaveMode::Create);
  if (!saved) {
    // Nothing is added while the values cannot be kept; the dialog stays as it is.
    app_.ui().ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  std::vector<MemberRecord> records;
  records.reserve(generated_.size());
  // generated_ holds the members of the last 刷新; if 刷新 was never pressed it is empty and an empty
  // list is appended.
  for (const GeneratedMember& g : generated_) records.push_back(g.record);
  app_.document().AppendMembers(records);
  accept();
}

}  // namespace korvane
