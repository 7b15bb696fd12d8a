/*
 * Builds the 打印设置 dialog over a PrintConfig held by reference. The constructor builds three tab
 * pages, and then FillGeneral and FillBands copy the config into the first two pages; the header
 * page fills its own controls while it is built. The font buttons, the printer button, the
 * header-field buttons and 恢复默认设置 write into config_ as soon as they are used, while accept reads
 * every other control back and then saves to savePath_. The chooseFont and chooseLandscape members
 * are set here to Qt dialogs and can be replaced after construction. Each header group points
 * straight into the config's field-code array and count.
 */
#include "ui/dialogs/print_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "print/header_field_choice.h"
#include "print/header_fields.h"
#include "qtprint/log_font_qt.h"
#include "records/gbk_text.h"
#include "records/number_text.h"
#include "settings/member_chart_setting.h"
#include "settings/print_config_file.h"
#include "settings/print_config_view.h"
#include "settings/print_defaults.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {
namespace {

// The display name of the customer layout in list 1366.
const char* const kCustomerLayoutName = "原始记录格式";

// Converts the font's face name from GBK to UTF-8 for a label.
QString Face(const LogFont& font) { return QString::fromStdString(GbkToUtf8Lossy(FaceName(font))); }

// The array size is deduced, so the whole fixed-size config field is passed to FieldText.
template <std::size_t N>
QString Stored(const char (&field)[N]) {
  return QString::fromStdString(GbkToUtf8Lossy(FieldText(field)));
}

// Takes the leading integer of the box's text as LeadingInt parses it, narrowed to int; accept
// stores every number field through this.
int NumberOf(const QLineEdit* edit) { return static_cast<int>(LeadingInt(edit->text().toStdString())); }

QLineEdit* NumberField(QWidget* parent, int id) {
  auto* edit = NumberedEdit(id, parent);
  edit->setMaximumWidth(70);
  return edit;
}

// Spin buttons beside a number field: ±1 on the number it holds, without bounds.
QWidget* SpinButtons(QWidget* parent, int id, QLineEdit* field) {
  auto* box = new QWidget(parent);
  box->setObjectName(QString::number(id));
  // Exactly as wide as the arrows, so that they sit right beside their field.
  box->setFixedSize(18, 22);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int step : {1, -1}) {
    auto* button = new QToolButton(box);
    button->setObjectName(step > 0 ? "up" : "down");
    button->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
    button->setFixedSize(18, 11);
    // The field is the connection's context, so the connection ends with the field. The step is
    // applied to whatever the text holds, e.g. "12" becomes "13", and nothing stops it from going
    // below zero.
    QObject::connect(button, &QToolButton::clicked, field,
                     [field, step] { field->setText(QString::number(NumberOf(field) + step)); });
    layout->addWidget(button);
  }
  return box;
}

QCheckBox* Check(QWidget* parent, int id, const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(QString::number(id));
  return box;
}

// The entries are added in order, so an entry's row is the index that Position stores and
// SelectEntry selects.
QComboBox* List(QWidget* parent, int id, std::initializer_list<const char*> entries) {
  auto* combo = NumberedCombo(id, parent);
  for (const char* e : entries) combo->addItem(QString::fromUtf8(e));
  return combo;
}

QLabel* FaceLabel(QWidget* parent, int id) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::number(id));
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(150);
  return label;
}


// The selected row is the stored code, so the entry order of each list must match the codes the
// config uses.
uint8_t Position(const QComboBox* combo) { return static_cast<uint8_t>(combo->currentIndex()); }

template <std::size_t N>
void StoreText(char (&field)[N], const QLineEdit* edit) {
  (void)SetFieldUtf8(field, edit->text().toStdString());  // a text GBK cannot hold keeps the old one
}

}  // namespace

PrintSetupDialog::PrintSetupDialog(PrintConfig& config, std::string savePath, QWidget* parent)
    : QDialog(parent), config_(config), savePath_(std::move(savePath)) {
  setObjectName("dlg145");
  setWindowTitle(QString::fromUtf8("打印设置"));
  SetDialogButtons(this);
  // Cancelling the font dialog gives nullopt, and ChooseFontInto then leaves the font and its
  // label unchanged. The current LogFont seeds the dialog and is also passed to LogFontFromQFont
  // with the choice.
  chooseFont = [this](const LogFont& current) -> std::optional<LogFont> {
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, QFontFromLogFont(current), this, QString::fromUtf8("字体"));
    if (!ok) return std::nullopt;
    return LogFontFromQFont(chosen, current);
  };
  // A temporary printer opened in the current orientation lets the page setup dialog start from
  // it. Only the orientation is read back, so every other choice made in that dialog is dropped.
  chooseLandscape = [this](bool landscape) -> std::optional<bool> {
    QPrinter printer;
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return printer.pageLayout().orientation() == QPageLayout::Landscape;
  };

  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("1349");
  // All three pages must exist before FillGeneral runs, because it ends in ApplyFormatChoice,
  // which touches the summary, calculation and chart boxes.
  pages_[0] = BuildGeneralPage();
  pages_[1] = BuildBandsPage();
  pages_[2] = BuildHeaderPage();
  tabs_->addTab(pages_[0], QString::fromUtf8("常规"));
  tabs_->addTab(pages_[1], QString::fromUtf8("页眉页脚"));
  tabs_->addTab(pages_[2], QString::fromUtf8("表头信息"));
  tabs_->setCurrentIndex(0);
  layout->addWidget(tabs_);

  QPushButton* defaults = NumberedButton(3, QString::fromUtf8("恢复默认设置"), this);
  connect(defaults, &QPushButton::clicked, this, [this] { RestoreDefaults(); });
  QPushButton* ok = NumberedButton(1, QString::fromUtf8("确定"), this);
  ok->setDefault(true);
  QPushButton* cancel = NumberedButton(2, QString::fromUtf8("取消"), this);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(ButtonRow({ok, cancel}, {defaults}));

  // Only the first two pages are filled here and by RestoreDefaults; the 表头信息 controls are loaded
  // once, in BuildHeaderPage.
  FillGeneral();
  FillBands();
}

QWidget* PrintSetupDialog::BuildGeneralPage() {
  auto* page = new QWidget;
  page->setObjectName("dlg146");
  auto* grid = new QGridLayout(page);
  grid->addWidget(new QLabel(QString::fromUtf8("格式选择:"), page), 0, 0);
  // Row 0 is the default layout and row 1 the customer layout; accept stores the row as
  // printFormat.
  format_ = List(page, 1366, {"默认", kCustomerLayoutName});
  grid->addWidget(format_, 0, 1, 1, 3);
  // Connected before FillGeneral, so selecting the stored format already enables or disables the
  // dependent boxes.
  connect(format_, &QComboBox::currentIndexChanged, this, [this] { ApplyFormatChoice(); });

  summary_ = Check(page, 1350, "强度换算汇总表");
  record_ = Check(page, 1351, "单构件各测区回弹记录表");
  calc_ = Check(page, 1352, "单构件强度计算表");
  calibration_ = Check(page, 1355, "率定表");
  grid->addWidget(summary_, 1, 0, 1, 2);
  grid->addWidget(record_, 2, 0, 1, 2);
  grid->addWidget(calc_, 3, 0, 1, 2);
  grid->addWidget(calibration_, 4, 0, 1, 2);
  memberChart_ = Check(page, 2504, "单构件强度图（计算表下）");
  grid->addWidget(memberChart_, 5, 0, 1, 2);

  // Each row gives a label, the field and spin-button numbers, and the address of the member that
  // the loop fills in.
  struct NumberRow {
    const char* label;
    int field;
    int spin;
    QLineEdit** edit;
  } rows[] = {{"表格行高", 1368, 1382, &rowHeight_}, {"上:", 1354, 1377, &top_},
              {"下:", 1356, 1378, &bottom_},         {"左:", 1358, 1379, &left_},
              {"右:", 1359, 1380, &right_},          {"装订线:", 1362, 1381, &gutter_}};
  // The six number rows share rows 1–6 with the check boxes in columns 2–3, which leaves row 7 for
  // the gutter position and row 8 for the font and printer buttons.
  int r = 1;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.label), page), r, 2);
    *row.edit = NumberField(page, row.field);
    auto* cell = new QHBoxLayout;
    cell->addWidget(*row.edit);
    cell->addWidget(SpinButtons(page, row.spin, *row.edit));
    cell->addWidget(new QLabel(QString::fromUtf8("mm"), page));
    cell->addStretch(1);
    grid->addLayout(cell, r, 3);
    ++r;
  }
  grid->addWidget(new QLabel(QString::fromUtf8("装订线位置:"), page), r, 2);
  gutterPosition_ = List(page, 1364, {"顶端", "左侧"});
  grid->addWidget(gutterPosition_, r, 3);
  ++r;

  grid->addWidget(new QLabel(QString::fromUtf8("正文字体"), page), r, 0);
  bodyFace_ = FaceLabel(page, 1365);
  grid->addWidget(bodyFace_, r, 1);
  QPushButton* font = NumberedButton(1367, QString::fromUtf8("字体"), page);
  connect(font, &QPushButton::clicked, this, [this] { ChooseFontInto(config_.bodyFont, bodyFace_); });
  grid->addWidget(font, r, 2);
  QPushButton* printer = NumberedButton(1346, QString::fromUtf8("打印机设置"), page);
  connect(printer, &QPushButton::clicked, this, [this] {
    // Landscape is stored as 1 or 0. A cancelled page setup leaves config_.landscape as it was,
    // and an accepted one changes it at once, even if the dialog is later cancelled.
    if (auto landscape = chooseLandscape(config_.landscape == 1)) config_.landscape = *landscape ? 1 : 0;
  });
  grid->addWidget(printer, r, 3);
  return page;
}

QWidget* PrintSetupDialog::BuildBandsPage() {
  auto* page = new QWidget;
  page->setObjectName("dlg147");
  auto* grid = new QGridLayout(page);
  // The object names 1350–1352 and several others repeat those on the 常规 page, so a lookup by
  // number has to start from page(index).
  pageNumber_ = Check(page, 1350, "打印页码");
  header_ = Check(page, 1351, "打印页眉");
  footer_ = Check(page, 1352, "打印页脚");
  grid->addWidget(pageNumber_, 0, 0);
  grid->addWidget(header_, 0, 1);
  grid->addWidget(footer_, 0, 2);

  grid->addWidget(new QLabel(QString::fromUtf8("页码位置"), page), 1, 0);
  // The row order is the stored position code, from 0 for 底部居中 to 5 for 顶部靠左.
  numberPosition_ = List(page, 1364, {"底部居中", "底部靠右", "底部靠左", "顶部居中", "顶部靠右", "顶部靠左"});
  grid->addWidget(numberPosition_, 1, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("页码格式"), page), 1, 2);
  numberFormat_ = List(page, 1365, {".1.", "1", "-1-", "1/1", "第1页", "第1页 共1页"});
  grid->addWidget(numberFormat_, 1, 3);

  grid->addWidget(new QLabel(QString::fromUtf8("总页数"), page), 2, 0);
  // 总页数 has no spin buttons; it is read back like the other number fields.
  totalPages_ = NumberField(page, 1354);
  grid->addWidget(totalPages_, 2, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("起始页码"), page), 2, 2);
  startPage_ = NumberField(page, 1355);
  auto* start = new QHBoxLayout;
  start->addWidget(startPage_);
  start->addWidget(SpinButtons(page, 1377, startPage_));
  start->addStretch(1);
  grid->addLayout(start, 2, 3);

  grid->addWidget(new QLabel(QString::fromUtf8("页眉高度(mm)"), page), 3, 0);
  headerHeight_ = NumberField(page, 1356);
  auto* hh = new QHBoxLayout;
  hh->addWidget(headerHeight_);
  hh->addWidget(SpinButtons(page, 1378, headerHeight_));
  hh->addStretch(1);
  grid->addLayout(hh, 3, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("页脚高度(mm)"), page), 3, 2);
  footerHeight_ = NumberField(page, 1357);
  auto* fh = new QHBoxLayout;
  fh->addWidget(footerHeight_);
  fh->addWidget(SpinButtons(page, 1379, footerHeight_));
  fh->addStretch(1);
  grid->addLayout(fh, 3, 3);

  grid->addWidget(new QLabel(QString::fromUtf8("页眉内容"), page), 4, 0);
  headerText_ = new QLineEdit(page);
  headerText_->setObjectName("1358");
  grid->addWidget(headerText_, 4, 1, 1, 2);
  headerPosition_ = List(page, 1366, {"居中", "靠右", "靠左"});
  grid->addWidget(headerPosition_, 4, 3);
  grid->addWidget(new QLabel(QString::fromUtf8("页脚内容"), page), 5, 0);
  footerText_ = new QLineEdit(page);
  footerText_->setObjectName("1359");
  grid->addWidget(footerText_, 5, 1, 1, 2);
  footerPosition_ = List(page, 1367, {"居中", "靠右", "靠左"});
  grid->addWidget(footerPosition_, 5, 3);

  grid->addWidget(new QLabel(QString::fromUtf8("页眉页脚字体"), page), 6, 0);
  bandFace_ = FaceLabel(page, 1370);
  grid->addWidget(bandFace_, 6, 1, 1, 2);
  QPushButton* font = NumberedButton(1371, QString::fromUtf8("字体"), page);
  connect(font, &QPushButton::clicked, this,
          [this] { ChooseFontInto(config_.headerFooterFont, bandFace_); });
  grid->addWidget(font, 6, 3);
  return page;
}

// The available list holds every code's label in code order, so a selected row there is the code
// itself. The chosen list shows the group's stored codes in their stored order.
void PrintSetupDialog::BuildHeaderGroup(QWidget* page, int row, const char* title, HeaderGroup& group,
                                        int firstList, int firstButton, bool common) {
  auto* box = new QGroupBox(QString::fromUtf8(title), page);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(QString::fromUtf8("可打印表头"), box), 0, 0);
  grid->addWidget(new QLabel(QString::fromUtf8("待打印表头"), box), 0, 2);
  group.available = new QListWidget(box);
  group.available->setObjectName(QString::number(firstList));
  group.available->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (int code = 0; code < kHeaderFieldCodeCount; ++code) {
    group.available->addItem(QString::fromUtf8(std::string(common ? CommonFieldLabel(code) : MemberFieldLabel(code)).c_str()));
  }
  group.chosen = new QListWidget(box);
  group.chosen->setObjectName(QString::number(firstList + 1));
  group.chosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(group.available, 1, 0, 6, 1);
  grid->addWidget(group.chosen, 1, 2, 6, 1);

  // The lambdas keep a pointer to the member group, so the group must live as long as the buttons
  // do.
  HeaderGroup* g = &group;
  auto selectedRows = [](QListWidget* list) {
    std::vector<int> rows;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) rows.push_back(i);
    return rows;
  };
  // Each click builds a new HeaderFieldChoice over the group's code array and count, so every
  // action starts from the current stored list.
  auto choice = [g] { return HeaderFieldChoice(g->codes, *g->count); };
  const char* names[] = {"添加", "全部添加", "移除", "清除", "上移", "下移"};
  for (int i = 0; i < 6; ++i) {
    QPushButton* b = NumberedButton(firstButton + i, QString::fromUtf8(names[i]), box);
    grid->addWidget(b, 1 + i, 1);
    // i is the button's position in names, which picks the action; the button numbers run
    // firstButton to firstButton+5 in that order.
    connect(b, &QPushButton::clicked, this, [this, g, i, selectedRows, choice] {
      HeaderFieldChoice c = choice();
      int select = -1;
      switch (i) {
        case 0: c.Add(selectedRows(g->available)); break;
        case 1: c.AddAll(); break;
        case 2: c.Remove(selectedRows(g->chosen)); break;
        case 3: c.Clear(); break;
        // A negative result means nothing could move, so the lists are left untouched and the
        // current selection is kept.
        case 4: select = c.MoveUp(selectedRows(g->chosen)); if (select < 0) return; break;
        case 5: select = c.MoveDown(selectedRows(g->chosen)); if (select < 0) return; break;
      }
      RefreshChosen(*g);
      // After a move, the moved row is selected again and focused, so repeated 上移 or 下移 clicks
      // keep moving the same field.
      if (select >= 0) {
        g->chosen->setCurrentRow(select, QItemSelectionModel::ClearAndSelect);
        g->chosen->setFocus();
      }
    });
  }
  // Assumes the page already has a QGridLayout; BuildHeaderPage creates one before it calls here.
  auto* layout = static_cast<QGridLayout*>(page->layout());
  layout->addWidget(box, row, 0, 1, 3);
}

QWidget* PrintSetupDialog::BuildHeaderPage() {
  auto* page = new QWidget;
  page->setObjectName("dlg148");
  auto* grid = new QGridLayout(page);
  // The groups point into config_ itself, so adding, removing or reordering fields changes the
  // config immediately, and Cancel does not undo it.
  common_.codes = config_.commonFields;
  common_.count = &config_.commonFieldCount;
  member_.codes = config_.memberFields;
  member_.count = &config_.memberFieldCount;
  BuildHeaderGroup(page, 0, "公共表头信息", common_, 1376, 1346, true);
  BuildHeaderGroup(page, 1, "构件表头信息", member_, 1378, 1352, false);
  // Both lists are shown only after both groups are set up, since RefreshChosen reads codes and
  // count through the group.
  RefreshChosen(common_);
  RefreshChosen(member_);
  ageAfterDate_ = Check(page, 1373, "在测试日期后打印期龄");
  ageAfterDate_->setChecked(config_.printAgeAfterDate == 1);
  grid->addWidget(ageAfterDate_, 2, 0);
  tableHeaderFace_ = FaceLabel(page, 1374);
  tableHeaderFace_->setText(Face(config_.tableHeaderFont));
  grid->addWidget(tableHeaderFace_, 2, 1);
  QPushButton* font = NumberedButton(1375, QString::fromUtf8("字体"), page);
  connect(font, &QPushButton::clicked, this,
          [this] { ChooseFontInto(config_.tableHeaderFont, tableHeaderFace_); });
  grid->addWidget(font, 2, 2);
  return page;
}

void PrintSetupDialog::RefreshChosen(HeaderGroup& group) {
  group.chosen->clear();
  for (int code : HeaderFieldChoice(group.codes, *group.count).Codes()) {
    // The group is told apart by its address, which picks the common or the member label table for
    // each code.
    const bool common = &group == &common_;
    group.chosen->addItem(QString::fromUtf8(std::string(common ? CommonFieldLabel(code) : MemberFieldLabel(code)).c_str()));
  }
}

void PrintSetupDialog::FillGeneral() {
  SelectEntry(format_, config_.printFormat >= 0 ? config_.printFormat : 99);
  summary_->setChecked(config_.printSummary == 1);
  record_->setChecked(config_.printRecordTable == 1);
  calc_->setChecked(config_.printCalcTable == 1);
  calibration_->setChecked(config_.printCalibration == 1);
  memberChart_->setChecked(PrintsMemberChart(config_));
  rowHeight_->setText(QString::number(config_.rowHeight));
  top_->setText(QString::number(config_.marginTop));
  bottom_->setText(QString::number(config_.marginBottom));
  left_->setText(QString::number(config_.marginLeft));
  right_->setText(QString::number(config_.marginRight));
  gutter_->setText(QString::number(config_.gutter));
  SelectEntry(gutterPosition_, config_.gutterPosition);
  bodyFace_->setText(Face(config_.bodyFont));
  // Called explicitly because SelectEntry may leave the index unchanged and so emit no
  // currentIndexChanged.
  ApplyFormatChoice();
}

void PrintSetupDialog::FillBands() {
  pageNumber_->setChecked(config_.printPageNumber == 1);
  header_->setChecked(config_.printHeader == 1);
  footer_->setChecked(config_.printFooter == 1);
  SelectEntry(numberPosition_, config_.pageNumberPosition);
  SelectEntry(numberFormat_, config_.pageNumberFormat);
  SelectEntry(headerPosition_, config_.headerPosition);
  SelectEntry(footerPosition_, config_.footerPosition);
  totalPages_->setText(QString::number(config_.totalPages));
  startPage_->setText(QString::number(config_.startPage));
  headerHeight_->setText(QString::number(config_.headerHeight));
  footerHeight_->setText(QString::number(config_.footerHeight));
  headerText_->setText(Stored(config_.headerText));
  footerText_->setText(Stored(config_.footerText));
  bandFace_->setText(Face(config_.headerFooterFont));
}

void PrintSetupDialog::ApplyFormatChoice() {
  // The customer layout prints only the record sheet: the summary and calculation switches
  // keep their values but cannot be changed.
  const bool customer = format_->currentIndex() == 1;
  summary_->setEnabled(!customer);
  calc_->setEnabled(!customer);
  memberChart_->setEnabled(!customer);
}

// ApplyPrintDefaults overwrites config_ in place, so the defaults stay even if the dialog is then
// cancelled. Only the first two pages are refilled.
void PrintSetupDialog::RestoreDefaults() {
  ApplyPrintDefaults(config_);
  FillGeneral();
  FillBands();
}

void PrintSetupDialog::ChooseFontInto(LogFont& font, QLabel* face) {
  // Both the font and its label change only when a font was chosen.
  if (auto chosen = chooseFont(font)) {
    font = *chosen;
    face->setText(Face(font));
  }
}

void PrintSetupDialog::accept() {
  PrintConfig& c = config_;
  // Check-box states are stored as booleans converted to the config's field types. The combo rows
  // and the leading integers of the number boxes go in as they are.
  c.printFormat = format_->currentIndex();
  c.printSummary = summary_->isChecked();
  c.printRecordTable = record_->isChecked();
  c.printCalcTable = calc_->isChecked();
  c.printCalibration = calibration_->isChecked();
  SetPrintsMemberChart(c, memberChart_->isChecked());
  c.rowHeight = NumberOf(rowHeight_);
  c.marginTop = NumberOf(top_);
  c.marginBottom = NumberOf(bottom_);
  c.marginLeft = NumberOf(left_);
  c.marginRight = NumberOf(right_);
  c.gutter = NumberOf(gutter_);
  c.gutterPosition = Position(gutterPosition_);
  c.printPageNumber = pageNumber_->isChecked();
  c.printHeader = header_->isChecked();
  c.printFooter = footer_->isChecked();
  c.pageNumberPosition = Position(numberPosition_);
  c.pageNumberFormat = Position(numberFormat_);
  c.headerPosition = Position(headerPosition_);
  c.footerPosition = Position(footerPosition_);
  c.totalPages = NumberOf(totalPages_);
  c.startPage = NumberOf(startPage_);
  c.headerHeight = NumberOf(headerHeight_);
  c.footerHeight = NumberOf(footerHeight_);
  StoreText(c.headerText, headerText_);
  StoreText(c.footerText, footerText_);
  c.printAgeAfterDate = ageAfterDate_->isChecked();
  // A file that cannot be written keeps the values in memory, as every owner's save does.
  (void)SavePrintConfig(savePath_, c, PrintConfigSaveMode::Create);
  QDialog::accept();
}

}  // namespace korvane
