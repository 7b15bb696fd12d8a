/*
 * Builds a user rule file. It takes the chosen standard's file name, a rule name, and either a
 * conversion CSV or a strength curve f = a·R^b·10^(c·d) sampled over ranges of rebound and depth.
 * Angle and casting-surface corrections come from CSV files or are copied from the national rules.
 * Build gathers all of these into one RuleTables in that order and stops at the first problem. It
 * shows that problem in the red label and keeps the dialog open. On success it writes into the
 * user rule folder, after asking before it replaces an existing file of the same name. The OK
 * button closes the dialog only when Build succeeds, and result_ then holds the line to show.
 */
#include "ui/dialogs/rule_file_build_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "calc/curve_table.h"
#include "calc/national_corrections.h"
#include "calc/rule_file_writer.h"
#include "calc/rule_loader.h"
#include "calc/rule_table_csv.h"
#include "calc/standards_catalogue.h"
#include "records/gbk_text.h"
#include "settings/fixed_file_io.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

QLineEdit* Field(QWidget* parent, int number, const QString& text) {
  QLineEdit* edit = NumberedEdit(number, parent);
  edit->setText(text);
  return edit;
}

// Needs exactly three colon-separated numbers. For example, "20:60:0.2" gives low 20, high 60 and
// step 0.2. "20:60" fails, because with only two parts the flags stay false. The order and sign of
// the values are not checked here.
Result<ValueSteps> ParseSteps(const QString& text, const QString& what) {
  const QStringList parts = text.split(QLatin1Char(':'));
  ValueSteps steps;
  bool ok[3] = {false, false, false};
  if (parts.size() == 3) {
    steps.low = parts[0].trimmed().toDouble(&ok[0]);
    steps.high = parts[1].trimmed().toDouble(&ok[1]);
    steps.step = parts[2].trimmed().toDouble(&ok[2]);
  }
  if (!ok[0] || !ok[1] || !ok[2]) {
    return Error{(what + QStringLiteral("：请写成 起点:终点:步长，例如 20:60:0.2")).toStdString()};
  }
  return steps;
}

Status ReadCsvTable(const QString& path, RuleTableKind kind, RuleTables& tables) {
  // One byte more than a table may take, so that a larger file is refused, not cut.
  auto text = ReadSmallFile(path.toStdString(), kMaxRuleCsvBytes + 1);
  // A read error is passed on as it is; a table error is prefixed with the path, so the message
  // names the file.
  if (!text) return Error{text.error()};
  Status stored = ReadRuleTableCsv(*text, kind, tables);
  if (!stored) return Error{path.toStdString() + ": " + stored.error()};
  return Status::Ok();
}

// A CSV path box with a button that chooses the file.
QHBoxLayout* CsvRow(QLineEdit* path, int buttonNumber, UiPort& ui, QWidget* parent) {
  auto* choose = NumberedButton(buttonNumber, QStringLiteral("选择..."), parent);
  // The edit is the connection's context, so the chooser goes away with it; the UiPort is held by
  // reference and must outlive the dialog. The box changes only when a file is actually chosen.
  QObject::connect(choose, &QPushButton::clicked, path, [path, &ui] {
    FileDialogOptions options;
    options.defaultExtension = "csv";
    options.filterName = "CSV 表格";
    options.pattern = "*.csv *.CSV";
    if (auto chosen = ui.ChooseOpenFile(options)) path->setText(Utf8(*chosen));
  });
  auto* row = new QHBoxLayout;
  row->addWidget(path, 1);
  row->addWidget(choose);
  return row;
}

}  // namespace

bool AskToReplaceRuleFile(UiPort& ui, const ImportItem& item) {
  const std::string text = item.fileName + " 与正在使用的文件\n" + item.presentPath + "\n不同，是否替换？";
  // The default answer is No; only an explicit Yes replaces the file.
  return ui.ShowMessage(text, kDefaultCaption, MsgButtons::YesNo, MsgIcon::Question, MsgAnswer::No) ==
         MsgAnswer::Yes;
}

RuleFileBuildDialog::RuleFileBuildDialog(const CalcContext& ctx, UiPort& ui, const QString& fileName,
                                         QWidget* parent)
    : QDialog(parent), ctx_(ctx), ui_(ui) {
  NameDialog(this, 161, QStringLiteral("生成规程文件"));

  file_ = NumberedCombo(2161, this);
  for (int index = 0; index < kStandardCount; ++index) {
    for (int pumped : {0, 1}) {
      for (int surface = 0; surface < 3; ++surface) {
        const QString name = Utf8(RuleFileName(index, pumped, surface));
        // Several combinations of standard, pumping and surface can share one file name; findData
        // keeps each name once, and the item data holds the name that Build uses.
        if (file_->findData(name) < 0) {
          file_->addItem(QStringLiteral("%1  %2").arg(Utf8(std::string(StandardName(index))), name), name);
        }
      }
    }
  }
  // A file name that is not listed makes findData return -1, and max turns that into the first
  // entry.
  file_->setCurrentIndex(std::max(0, file_->findData(fileName)));
  name_ = Field(this, 2162, QStringLiteral("专用规程"));
  curve_[0] = Field(this, 2163, QStringLiteral("0.034488"));
  curve_[1] = Field(this, 2164, QStringLiteral("1.94"));
  curve_[2] = Field(this, 2165, QStringLiteral("-0.0173"));
  decimals_ = new QSpinBox(this);
  decimals_->setObjectName("2166");
  decimals_->setRange(0, 4);
  decimals_->setValue(1);
  rebound_ = Field(this, 2167, QStringLiteral("20:60:0.2"));
  depths_ = Field(this, 2168, QStringLiteral("0:6:0.5"));
  conversionCsv_ = Field(this, 2169, QString());
  conversionCsv_->setPlaceholderText(QStringLiteral("留空：由曲线生成换算表"));
  angleCsv_ = Field(this, 2170, QString());
  angleCsv_->setPlaceholderText(QStringLiteral("留空：全国规程的角度修正表"));
  surfaceCsv_ = Field(this, 2171, QString());
  surfaceCsv_->setPlaceholderText(QStringLiteral("留空：全国规程的浇筑面修正表"));
  error_ = new QLabel(this);
  error_->setObjectName("2172");
  error_->setStyleSheet(QStringLiteral("color: red"));
  error_->setWordWrap(true);

  auto* curveRow = new QHBoxLayout;
  curveRow->addWidget(new QLabel(QStringLiteral("f = a·R^b·10^(c·d)   a"), this));
  curveRow->addWidget(curve_[0]);
  curveRow->addWidget(new QLabel(QStringLiteral("b"), this));
  curveRow->addWidget(curve_[1]);
  curveRow->addWidget(new QLabel(QStringLiteral("c"), this));
  curveRow->addWidget(curve_[2]);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("规程文件"), file_);
  form->addRow(QStringLiteral("规程名称"), name_);
  form->addRow(QStringLiteral("测强曲线"), curveRow);
  form->addRow(QStringLiteral("小数位数"), decimals_);
  form->addRow(QStringLiteral("回弹值 R"), rebound_);
  form->addRow(QStringLiteral("碳化深度 d (mm)"), depths_);
  form->addRow(QStringLiteral("换算表 CSV"), CsvRow(conversionCsv_, 2175, ui_, this));
  form->addRow(QStringLiteral("角度修正 CSV"), CsvRow(angleCsv_, 2176, ui_, this));
  form->addRow(QStringLiteral("浇筑面修正 CSV"), CsvRow(surfaceCsv_, 2177, ui_, this));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    // OK is wired to Build rather than straight to accept, so a failed build leaves the dialog
    // open with its message.
    if (Build()) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(error_);
  layout->addWidget(buttons);
}

bool RuleFileBuildDialog::Build() {
  auto fail = [this](const std::string& why) {
    error_->setText(Utf8(why));
    return false;
  };
  auto tables = std::make_unique<RuleTables>();
  auto gbkName = Utf8ToGbk(name_->text().toStdString());
  if (!gbkName) return fail("规程名称：" + gbkName.error());
  // The limit counts GBK bytes, not characters; each Chinese character takes two, so "专用规程" is 8
  // bytes.
  if (gbkName->size() > kRuleNameBytes) return fail("规程名称最多 15 字节（7 个汉字）");
  std::copy(gbkName->begin(), gbkName->end(), tables->name.begin());

  // A conversion CSV takes precedence: the curve, decimals and range fields are then neither read
  // nor checked.
  if (!conversionCsv_->text().trimmed().isEmpty()) {
    Status read = ReadCsvTable(conversionCsv_->text().trimmed(), RuleTableKind::Conversion, *tables);
    if (!read) return fail(read.error());
  } else {
    CurveDefinition definition;
    bool ok[3] = {false, false, false};
    definition.a = curve_[0]->text().trimmed().toDouble(&ok[0]);
    definition.b = curve_[1]->text().trimmed().toDouble(&ok[1]);
    definition.c = curve_[2]->text().trimmed().toDouble(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2]) return fail("曲线系数 a、b、c 须是数");
    definition.decimals = decimals_->value();
    auto rebound = ParseSteps(rebound_->text(), QStringLiteral("回弹值"));
    if (!rebound) return fail(rebound.error());
    auto depths = ParseSteps(depths_->text(), QStringLiteral("碳化深度"));
    if (!depths) return fail(depths.error());
    definition.rebound = *rebound;
    definition.depths = *depths;
    Status stored = StoreCurveTable(definition, *tables);
    if (!stored) return fail(stored.error());
  }
  const bool ownAngle = !angleCsv_->text().trimmed().isEmpty();
  const bool ownSurface = !surfaceCsv_->text().trimmed().isEmpty();
  // The national tables are copied first, even when only one correction is missing. A CSV that is
  // given then overwrites its own table. With only an angle CSV, both national tables are copied
  // and the angle table is then replaced.
  if (!ownAngle || !ownSurface) {
    Status national = CopyNationalCorrections(ctx_, *tables);
    if (!national) return fail(national.error() + "；请给出角度和浇筑面修正 CSV");
  }
  if (ownAngle) {
    Status read = ReadCsvTable(angleCsv_->text().trimmed(), RuleTableKind::Angle, *tables);
    if (!read) return fail(read.error());
  }
  if (ownSurface) {
    Status read = ReadCsvTable(surfaceCsv_->text().trimmed(), RuleTableKind::Surface, *tables);
    if (!read) return fail(read.error());
  }

  const std::string name = file_->currentData().toString().toStdString();  // "Info/..."
  ImportItem item;
  // The part after the first '/', so "Info/x" gives "x"; without a '/', find returns npos, npos +
  // 1 wraps to 0, and the whole name is kept.
  item.fileName = name.substr(name.find('/') + 1);
  item.target = UserRuleFolder(ctx_) + item.fileName;
  const std::string present = FindRuleFile(ctx_, name);
  std::error_code ec;
  // The error_code overload returns false on an error, so a path that cannot be checked counts as
  // absent and is not asked about.
  if (std::filesystem::exists(present, ec)) {
    item.presentPath = present;
    if (!AskToReplaceRuleFile(ui_, item)) return fail("未替换现有文件 " + present);
  }
  // Any failure to make the folder shows up as the error from WriteRuleFile.
  std::filesystem::create_directories(UserRuleFolder(ctx_), ec);
  Status written = WriteRuleFile(item.target, *tables);
  if (!written) return fail(item.target + "：" + written.error());
  // Read by the caller after the dialog has closed with OK.
  result_ = Utf8(item.fileName) + QStringLiteral("：已生成 → ") + Utf8(item.target);
  return true;
}

}  // namespace korvane
