/*
 * Dialog 106 edits buffer_, a copy of the current member's readings, a few areas at a time, and
 * hands it to CommitReadingsInput on 确定. The mode radios set through SetMode how many areas are
 * shown (n_) and from which one (first_); BufferRow maps each grid row to a buffer area, and
 * FillGrid rebuilds every cell from buffer_, colouring the readings MarkDiscardedReadings marks
 * and adding a mean column. Typed cells go through OnCellChanged, which refuses text that fails
 * the reading pattern, and 随机 fills the same areas with random readings. filling_ is set while
 * FillGrid writes, so cellChanged signals from its own writes are not taken as typing.
 */
#include "ui/dialogs/readings_input_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "document/entry_rules.h"
#include "model/open_project.h"
#include "records/number_text.h"
#include "ui/common/refusing_validator.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/grid/reading_highlight.h"

namespace korvane {
namespace {

// Pixel sizes of the grid; the constructor's fixed grid width is the header column, every reading
// column and the mean column added, plus 4.
constexpr int kInputHeaderHeight = 30;
constexpr int kHeaderColumnWidth = 40;
constexpr int kRowHeight = 25;
constexpr int kReadingColumnWidth = 28;
constexpr int kMeanColumnWidth = 36;
// 237 is 13 pixels short of ten extra rows of 25, so from eleven rows on not every row fits in
// view.
constexpr int kMaxGrowth = 237;  // the dialog stops growing from eleven rows on
// Backgrounds of readings marked low and high, and of the mean column.
const QColor kLowColour(255, 244, 243);
const QColor kHighColour(255, 246, 143);
const QColor kMeanColour(210, 210, 210);

// The length is passed explicitly, so the view needs no terminating null.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
QString PatternOf(EntryField field) { return Utf8(EntryPattern(field)); }
QString RangeOf(EntryField field) { return Utf8(EntryRange(field)); }

}  // namespace

ReadingsInputDialog::ReadingsInputDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 106, QStringLiteral("回弹值与碳化值输入"));
  const Document& doc = app_.document();
  // Without a current member buffer_ is left as it was declared.
  if (doc.hasCurrentMember()) {
    buffer_ = BufferOf(doc.members().ElementAt(doc.currentMember()));
  }

  modes_ = new QButtonGroup(this);
  // Each radio's id in modes_ is its index 0 to 3, which the idClicked handler casts straight to
  // InputMode, so this order has to match that enum; 1310 has no text because the count list and
  // label beside it name it.
  const std::pair<int, const char*> radios[] = {
      {1309, "当前测区"}, {1310, ""}, {1313, "5个测区"}, {1314, "10个测区"}};
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(radios[i].second), this);
    radio->setObjectName(QString::number(radios[i].first));
    modes_->addButton(radio, i);
  }
  countList_ = NumberedCombo(1312, this);
  // Index k - 2 holds k, so SetMode reads the count as currentIndex() + 2: index 0 is 2 areas,
  // index 28 is 30.
  for (int k = 2; k <= 30; ++k) countList_->addItem(QString::number(k));
  autoAdvance_ = new QCheckBox(QStringLiteral("最后一个测区时自动增加一个测区"), this);
  autoAdvance_->setObjectName(QStringLiteral("1306"));
  carbonation_ = new QCheckBox(QStringLiteral("碳化"), this);
  carbonation_->setObjectName(QStringLiteral("1307"));
  depth_ = NumberedCombo(1342, this);
  // Depths 0.0 to 6.0 in steps of 0.5; Confirm takes the index times 0.5, not the text.
  for (int k = 0; k <= 12; ++k) depth_->addItem(QString::number(k * 0.5, 'f', 1));
  below_ = NumberedEdit(1315, this);
  above_ = NumberedEdit(1316, this);
  centre_ = NumberedEdit(1304, this);
  deviation_ = NumberedEdit(1305, this);
  // Both deviation boxes take measurement text; the centre and deviation of random readings take
  // reading text.
  for (QLineEdit* e : {below_, above_}) {
    e->setValidator(new RefusingValidator(PatternOf(EntryField::Measurement),
                                          RangeOf(EntryField::Measurement), e));
    e->setFixedWidth(48);
  }
  for (QLineEdit* e : {centre_, deviation_}) {
    e->setValidator(new RefusingValidator(PatternOf(EntryField::Reading),
                                          RangeOf(EntryField::Reading), e));
    e->setFixedWidth(40);
  }
  auto* random = NumberedButton(1303, QStringLiteral("随机"), this);
  threeAreas_ = new QCheckBox(QStringLiteral("随机生成3个测区"), this);
  threeAreas_->setObjectName(QStringLiteral("1308"));
  twoAreas_ = new QCheckBox(QStringLiteral("随机生成2个测区"), this);
  twoAreas_->setObjectName(QStringLiteral("1311"));

  // One column for each reading, plus the mean column at index kReadingsPerArea.
  grid_ = new QTableWidget(0, kReadingsPerArea + 1, this);
  grid_->setObjectName(QStringLiteral("1301"));
  QStringList heads;
  for (int c = 1; c <= kReadingsPerArea; ++c) heads << QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0'));
  heads << QStringLiteral("平均");
  grid_->setHorizontalHeaderLabels(heads);
  grid_->horizontalHeader()->setFixedHeight(kInputHeaderHeight);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setFixedWidth(kHeaderColumnWidth);
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  for (int c = 0; c < kReadingsPerArea; ++c) grid_->setColumnWidth(c, kReadingColumnWidth);
  grid_->setColumnWidth(kReadingsPerArea, kMeanColumnWidth);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setFixedWidth(kHeaderColumnWidth + kReadingsPerArea * kReadingColumnWidth + kMeanColumnWidth + 4);

  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);

  auto* options = new QGridLayout;
  options->addWidget(modes_->button(0), 0, 0);
  auto* chosen = new QHBoxLayout;
  chosen->addWidget(modes_->button(1));
  chosen->addWidget(countList_);
  chosen->addWidget(new QLabel(QStringLiteral("个测区"), this));
  options->addLayout(chosen, 0, 1);
  options->addWidget(modes_->button(2), 0, 2);
  options->addWidget(modes_->button(3), 0, 3);
  options->addWidget(autoAdvance_, 1, 0, 1, 2);
  auto* carb = new QHBoxLayout;
  carb->addWidget(carbonation_);
  carb->addWidget(depth_);
  carb->addWidget(new QLabel(QStringLiteral("负偏差"), this));
  carb->addWidget(below_);
  carb->addWidget(new QLabel(QStringLiteral("正偏差"), this));
  carb->addWidget(above_);
  carb->addStretch(1);
  options->addLayout(carb, 1, 2, 1, 2);
  auto* fill = new QHBoxLayout;
  fill->addWidget(new QLabel(QStringLiteral("添加回弹值"), this));
  fill->addWidget(centre_);
  fill->addWidget(new QLabel(QStringLiteral("±"), this));
  fill->addWidget(deviation_);
  fill->addWidget(random);
  fill->addSpacing(12);
  fill->addWidget(threeAreas_);
  fill->addWidget(twoAreas_);
  fill->addStretch(1);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addLayout(fill);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  // With a fixed size constraint the dialog resizes itself to its contents each time SetMode
  // changes the grid's height.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(modes_, &QButtonGroup::idClicked, this, [this](int id) { SetMode(static_cast<InputMode>(id)); });
  // Choosing a count also selects its radio, since a count can be picked without clicking that
  // radio.
  connect(countList_, &QComboBox::activated, this, [this] {
    modes_->button(1)->setChecked(true);
    SetMode(InputMode::ChosenCount);
  });
  // The depth list is usable only while 碳化 is checked.
  connect(carbonation_, &QCheckBox::toggled, depth_, &QWidget::setEnabled);
  // The two random-area boxes exclude each other; both may still be unchecked.
  connect(threeAreas_, &QCheckBox::toggled, this, [this](bool on) { if (on) twoAreas_->setChecked(false); });
  connect(twoAreas_, &QCheckBox::toggled, this, [this](bool on) { if (on) threeAreas_->setChecked(false); });
  connect(grid_, &QTableWidget::cellChanged, this, &ReadingsInputDialog::OnCellChanged);
  connect(random, &QPushButton::clicked, this, &ReadingsInputDialog::FillRandom);
  connect(ok, &QPushButton::clicked, this, &ReadingsInputDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening: five areas, 40 ± 3, no carbonation.
  centre_->setText(QStringLiteral("40"));
  deviation_->setText(QStringLiteral("3"));
  countList_->setCurrentIndex(0);
  depth_->setCurrentIndex(0);
  depth_->setEnabled(false);
  modes_->button(2)->setChecked(true);
  // Checking the radio from code sends no idClicked, so SetMode is called directly.
  SetMode(InputMode::FiveAreas);
}

ReadingsInputDialog::~ReadingsInputDialog() {
  // A cell editor closed by the dialog going away changes nothing.
  disconnect(grid_, nullptr, this, nullptr);
}

// Only CurrentArea enables 自动增加; ChosenCount clears and disables it, while five and ten areas
// leave it as it was, and Confirm ignores it outside CurrentArea.
void ReadingsInputDialog::SetMode(InputMode mode) {
  mode_ = mode;
  switch (mode) {
    case InputMode::CurrentArea:
      autoAdvance_->setEnabled(true);
      n_ = 1;
      break;
    case InputMode::ChosenCount:
      autoAdvance_->setChecked(false);
      autoAdvance_->setEnabled(false);
      n_ = countList_->currentIndex() + 2;
      break;
    case InputMode::FiveAreas: n_ = 5; break;
    case InputMode::TenAreas: n_ = 10; break;
  }
  // Several areas start at the selected one, so that readings typed into earlier areas stay.
  first_ = mode == InputMode::CurrentArea ? 0 : FirstInputArea(app_.document().currentArea(), n_);
  const int rows = mode == InputMode::CurrentArea ? 1 : n_;
  // Example: five rows give 30 + 25 + 100 + 4 = 159 pixels; eleven or more give 30 + 25 + 237 + 4
  // = 296.
  grid_->setFixedHeight(kInputHeaderHeight + kRowHeight + std::min((rows - 1) * kRowHeight, kMaxGrowth) + 4);
  FillGrid();
}

int ReadingsInputDialog::BufferRow(int gridRow) const {
  // In CurrentArea the single row is the document's current area; otherwise row r is area first_ +
  // r.
  return mode_ == InputMode::CurrentArea ? app_.document().currentArea() : first_ + gridRow;
}

void ReadingsInputDialog::FillGrid() {
  filling_ = true;
  const int rows = mode_ == InputMode::CurrentArea ? 1 : n_;
  grid_->setRowCount(rows);
  QStringList heads;
  for (int r = 0; r < rows; ++r) {
    const int b = BufferRow(r);
    heads << QStringLiteral("%1区").arg(b + 1);
    // An area outside 0 to kMaxAreas - 1 gets its label, but no cells are written for it.
    if (b < 0 || b >= kMaxAreas) continue;
    const AreaReadings& readings = buffer_[b];
    const auto marks = MarkDiscardedReadings(readings);
    for (int c = 0; c < kReadingsPerArea; ++c) {
      auto* item = new QTableWidgetItem(QString::number(readings[c]));
      item->setTextAlignment(Qt::AlignCenter);
      if (marks[c] == ReadingMark::Low) item->setBackground(kLowColour);
      if (marks[c] == ReadingMark::High) item->setBackground(kHighColour);
      grid_->setItem(r, c, item);
    }
    auto* mean = new QTableWidgetItem(QString::number(MiddleTenMean(readings), 'f', 1));
    // Without ItemIsEditable the mean cell cannot be typed into.
    mean->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    mean->setBackground(kMeanColour);
    mean->setTextAlignment(Qt::AlignCenter);
    grid_->setItem(r, kReadingsPerArea, mean);
  }
  grid_->setVerticalHeaderLabels(heads);
  filling_ = false;
}

void ReadingsInputDialog::OnCellChanged(int row, int column) {
  // Skips FillGrid's own writes and the mean column.
  if (filling_ || column < 0 || column >= kReadingsPerArea) return;
  const int b = BufferRow(row);
  if (b < 0 || b >= kMaxAreas) return;
  const QString typed = grid_->item(row, column)->text();
  static const QRegularExpression kReading(
      QRegularExpression::anchoredPattern(PatternOf(EntryField::Reading)));
  if (!kReading.match(typed).hasMatch()) {
    // Refused, not cut to fit: the cell keeps its reading and the status line says why.
    const QString why = RefusingValidator::RefusalText(typed, RangeOf(EntryField::Reading));
    app_.ui().ShowStatus(why.toStdString());
    // FillGrid writes the cell again from buffer_, so the old reading comes back; the tooltip is
    // set afterwards because FillGrid has made a new item.
    FillGrid();
    grid_->item(row, column)->setToolTip(why);
    return;
  }
  // The whole grid is rebuilt, so the marks and the mean follow the new reading.
  buffer_[b][column] = ReadingFromText(typed.toStdString());
  FillGrid();
}

void ReadingsInputDialog::FillRandom() {
  const int centre = static_cast<int>(LeadingInt(centre_->text().toStdString()));
  const int deviation = static_cast<int>(LeadingInt(deviation_->text().toStdString()));
  if (mode_ == InputMode::CurrentArea) {
    // The same areas the grid shows: the current area alone, or n_ areas from first_.
    FillRandomReadings(buffer_, app_.document().currentArea(), 1, centre, deviation, app_.state().random);
  } else {
    FillRandomReadings(buffer_, first_, n_, centre, deviation, app_.state().random);
  }
  FillGrid();
}

void ReadingsInputDialog::Confirm() {
  ReadingsInputChoice choice;
  choice.mode = mode_;
  choice.count = n_;
  choice.first = first_;
  choice.autoAdvance = mode_ == InputMode::CurrentArea && autoAdvance_->isChecked();
  choice.carbonation = carbonation_->isChecked();
  // The depth is the list index times 0.5, matching the list built in the constructor: index 3
  // gives 1.5.
  choice.spread = SpreadFromMm(depth_->currentIndex() * 0.5, LeadingDouble(below_->text().toStdString()),
                               LeadingDouble(above_->text().toStdString()));
  // The two boxes exclude each other, so this yields 3, 2 or 0.
  choice.randomAreas = threeAreas_->isChecked() ? 3 : (twoAreas_->isChecked() ? 2 : 0);
  // True keeps the dialog open and shows the grid again; false closes it as accepted.
  if (CommitReadingsInput(app_.state(), buffer_, choice)) {
    FillGrid();  // the next area, the dialog stays open
    return;
  }
  accept();
}

}  // namespace korvane
