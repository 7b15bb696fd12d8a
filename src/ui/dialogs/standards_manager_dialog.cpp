/*
 * Lists each standard in a tree with one child row per rule file, plus the folder search order
 * above it. Selecting a row reads that file into four read-only tables and draws its strength
 * curves for each carbonation depth. Refresh rebuilds the folder line and the tree from the
 * dialog's own copy of the context. Importing a folder and building a file both end with Refresh
 * and the ruleFilesChanged signal. The dialog's size is kept in the data folder's window.ini
 * across openings.
 */
#include "ui/dialogs/standards_manager_dialog.h"

#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include "calc/conversion.h"
#include "calc/rule_file_reader.h"
#include "calc/rule_loader.h"
#include "calc/standards_catalogue.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/rule_file_build_dialog.h"

namespace korvane {
namespace {

// Logical column order of the tree; kColumnCount must stay last because it sets the column count.
// Both roles live on column 0: every row carries its standard number, but only file children carry
// a file name, so an empty file role marks a standard row.
enum Column { kIndex, kName, kNumber, kConversion, kDepthCap, kRange, kFile, kState, kColumnCount };
constexpr int kStandardRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;

// Example: 10 and 60 give "10.0~60.0 MPa".
QString RangeText(double low, double high) {
  return QString::asprintf("%.1f~%.1f MPa", low, high);
}

template <class Table>
void FillTable(QTableWidget* view, const Table& t) {
  // Rows run up to lastRow, capped by the table type's capacity. For example, lastRow 44 gives 45
  // rows unless kRowCapacity is smaller.
  const int rows = std::min(t.lastRow + 1, Table::kRowCapacity);
  const int cols = std::min(t.columns, Table::kColumnCapacity);
  // Clearing first drops the previous file's items, so no stale cells remain when the new table is
  // smaller.
  view->clear();
  // A table with no columns shows no rows, whatever lastRow holds.
  view->setRowCount(t.columns > 0 ? rows : 0);
  view->setColumnCount(cols);
  for (int r = 0; r < view->rowCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      auto* item = new QTableWidgetItem(QString::number(t.cell(r, c), 'g', 6));
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);  // read only
      view->setItem(r, c, item);
    }
  }
}

// The first way a member loads this file: pumped or not, surface.
std::pair<int, int> VariantOf(int standard, const std::string& name) {
  // Not pumped is tried before pumped, so a name that both variants use reports not pumped. When
  // the standard's info sets clearsPumped, the pumped names are never compared.
  const StandardInfo* info = FindStandard(standard);
  for (int pumped : {0, 1}) {
    if (pumped == 1 && info && info->clearsPumped) continue;
    for (int surface = 0; surface < 3; ++surface) {
      if (RuleFileName(standard, pumped, surface) == name) return {pumped, surface};
    }
  }
  // No match, including an empty name, falls back to not pumped, surface 0.
  return {0, 0};
}

// Pixel cap on the conversion column set at the end of Refresh.
constexpr int kConversionWidth = 300;

// The main window keeps its geometry in this file of the data folder; the dialog's size goes
// in the same file.
QString KeptSizeFile(const std::string& dataDir) {
  // The folder is joined with no separator added, so dataDir must already end with one.
  return QString::fromStdString(dataDir) + QStringLiteral("window.ini");
}

}  // namespace

StandardsManagerDialog::StandardsManagerDialog(const CalcContext& ctx, UiPort& ui, QWidget* parent)
    : QDialog(parent), ctx_(ctx), ui_(ui) {
  NameDialog(this, 160, QStringLiteral("规程管理"));
  ctx_.status = nullptr;  // the dialog shows states itself, not on the status line
  // Both pointers are cleared on the dialog's own copy; the caller's context keeps its own.
  ctx_.cache = nullptr;

  folders_ = new QLabel(this);
  folders_->setObjectName("2150");
  folders_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  tree_ = new QTreeWidget(this);
  tree_->setObjectName("2151");
  tree_->setColumnCount(kColumnCount);
  // Labels follow the Column enum order. The header move below changes only where the state column
  // is drawn; code still addresses it as kState.
  tree_->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("简称"), QStringLiteral("规程编号"),
                          QStringLiteral("换算"), QStringLiteral("碳化上限"),
                          QStringLiteral("强度范围"), QStringLiteral("规程文件"),
                          QStringLiteral("状态")});
  // The state is what a lab looks for first: shown right after the short name, in view at
  // any width.
  tree_->header()->moveSection(kState, kNumber);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tree_->setAlternatingRowColors(true);
  // ShowSelection also handles having no current item, which empties the tables.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { ShowSelection(); });

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("2152");
  // Tab order matches tables_ indexes 0 to 3, which ShowTables fills with the conversion, angle,
  // surface and pumped tables.
  const char* names[4] = {"T1 换算表", "T2 角度修正", "T3 浇筑面修正", "T4 泵送修正"};
  for (int i = 0; i < 4; ++i) {
    tables_[i] = new QTableWidget(tabs_);
    tables_[i]->setObjectName(QString::number(2153 + i));
    tables_[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabs_->addTab(tables_[i], QString::fromUtf8(names[i]));
  }
  chart_ = new QChartView(this);
  chart_->setObjectName("2157");
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumSize(420, 300);
  // The chart tab comes after the four tables; ShowChartTab finds it by widget, not by position.
  tabs_->addTab(chart_, QStringLiteral("测强曲线"));

  results_ = new QListWidget(this);
  results_->setObjectName("2158");
  // Holds the outcome lines of the last import or build; each new action clears it first.
  results_->setMaximumHeight(90);

  auto* importButton = new QPushButton(QStringLiteral("导入规程文件"), this);
  importButton->setObjectName("2159");
  connect(importButton, &QPushButton::clicked, this, [this] { ImportFolder(); });
  auto* buildButton = new QPushButton(QStringLiteral("生成规程文件"), this);
  buildButton->setObjectName("2160");
  connect(buildButton, &QPushButton::clicked, this, [this] { OpenBuildDialog(); });
  auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
  closeButton->setObjectName("2");
  connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(tree_);
  splitter->addWidget(tabs_);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 1);

  auto* buttons = ButtonRow({closeButton}, {importButton, buildButton});
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folders_);
  layout->addWidget(splitter, 1);
  layout->addWidget(results_);
  layout->addLayout(buttons);
  // Default size, used on the first opening or when no saved geometry is found.
  resize(1100, 820);
  // The size the user gave it last time, kept beside the main window's.
  if (!ctx_.dataDir.empty()) {
    QSettings kept(KeptSizeFile(ctx_.dataDir), QSettings::IniFormat);
    // A missing key gives an empty byte array, which restoreGeometry rejects, so the default size
    // stays.
    restoreGeometry(kept.value(QStringLiteral("standardsManager/geometry")).toByteArray());
  }

  Refresh();
}

StandardsManagerDialog::~StandardsManagerDialog() {
  // Saving mirrors the restore in the constructor: same file, same key.
  if (ctx_.dataDir.empty()) return;
  QSettings kept(KeptSizeFile(ctx_.dataDir), QSettings::IniFormat);
  kept.setValue(QStringLiteral("standardsManager/geometry"), saveGeometry());
  // Forces the write to disk now, before the dialog goes away.
  kept.sync();
}

void StandardsManagerDialog::SetFolderText(std::function<std::string(const std::string&)> text) {
  // The function changes only how the folder line is written, not where files are looked for. A
  // null function leaves the folders as they are.
  folderText_ = std::move(text);
  // Re-run so the new folder text shows at once.
  Refresh();
}

void StandardsManagerDialog::Refresh() {
  QStringList folderTexts;
  for (const std::string& f : RuleFileFolders(ctx_)) {
    // "Info/" is appended after the mapping, so each folder string must end with a separator.
    folderTexts << Utf8((folderText_ ? folderText_(f) : f) + "Info/");
  }
  folders_->setText(QStringLiteral("规程文件的查找顺序：") + folderTexts.join(QStringLiteral(" → ")));

  // The whole tree is rebuilt, so the selection is lost and the tables and chart are left showing
  // the old file.
  list_ = ListStandardStatus(ctx_);
  tree_->clear();
  for (const StandardStatus& s : list_) {
    auto* row = new QTreeWidgetItem(tree_);
    // Set on standard rows as well as file rows, so ShowSelection can read the standard from
    // whichever row is current.
    row->setData(0, kStandardRole, s.index);
    row->setText(kIndex, QString::number(s.index));
    row->setText(kName, Utf8(s.shortName));
    row->setText(kNumber, Utf8(s.number));
    QStringList conversions;
    for (const ConversionText& c : s.conversions) {
      // A conversion that names its users reads "usedBy：text"; each conversion goes on its own
      // line.
      conversions << (c.usedBy.empty() ? Utf8(c.text) : Utf8(c.usedBy) + QStringLiteral("：") + Utf8(c.text));
    }
    row->setText(kConversion, conversions.join(QLatin1Char('\n')));
    row->setToolTip(kConversion, conversions.join(QLatin1Char('\n')));
    // A cap of zero or less shows a dash; a cap of 6 shows "6.0 mm".
    row->setText(kDepthCap, s.depthCap > 0 ? QString::asprintf("%.1f mm", s.depthCap) : QStringLiteral("—"));
    row->setText(kRange, RangeText(s.rangeLow, s.rangeHigh));
    row->setToolTip(kRange, QStringLiteral("规程文件不可用时的强度范围；读入规程文件后为 10.0~60.0 MPa"));
    row->setText(kState, s.Ready() ? QStringLiteral("可用") : QStringLiteral("缺少或损坏"));
    if (!s.Ready()) row->setForeground(kState, QColor(Qt::red));
    for (const RuleFileStatus& f : s.files) {
      auto* child = new QTreeWidgetItem(row);
      child->setData(0, kStandardRole, s.index);
      // Only file rows get this role; SelectFile, ShowSelection and OpenBuildDialog tell rows
      // apart by it.
      child->setData(0, kFileRole, Utf8(f.name));
      child->setText(kConversion, Utf8(f.usedBy));
      child->setText(kFile, Utf8(f.name));
      child->setText(kState, Utf8(RuleFileStatusText(f)));
      child->setToolTip(kState, Utf8(f.path));
      if (f.state != RuleFileState::Present) child->setForeground(kState, QColor(Qt::red));
    }
    // Expanded so every file row is visible without clicking.
    row->setExpanded(true);
  }
  // Each column is fitted to its contents first; only the conversion column is capped afterwards.
  for (int c = 0; c < kColumnCount; ++c) tree_->resizeColumnToContents(c);
  // The formulas are long: their column is kept narrow (the whole text is its tooltip) so
  // that the state column stays in view.
  if (tree_->columnWidth(kConversion) > kConversionWidth) tree_->setColumnWidth(kConversion, kConversionWidth);
}

bool StandardsManagerDialog::SelectFile(int standard, const QString& name) {
  // The standard is taken as the top-level row position, which relies on ListStandardStatus
  // listing the standards in number order.
  if (standard < 0 || standard >= tree_->topLevelItemCount()) return false;
  QTreeWidgetItem* row = tree_->topLevelItem(standard);
  for (int i = 0; i < row->childCount(); ++i) {
    // Exact match on the stored name, e.g. "Info/全国旧版.CALC"; no match returns false and leaves the
    // selection unchanged.
    if (row->child(i)->data(0, kFileRole).toString() == name) {
      tree_->setCurrentItem(row->child(i));
      tree_->scrollToItem(row->child(i));
      return true;
    }
  }
  return false;
}

void StandardsManagerDialog::ShowChartTab() { tabs_->setCurrentWidget(chart_); }

void StandardsManagerDialog::ShowSelection() {
  QTreeWidgetItem* item = tree_->currentItem();
  auto tables = std::make_unique<RuleTables>();
  // With no selection, the tables are emptied but the previous chart stays.
  if (!item) {
    ShowTables(nullptr);
    return;
  }
  const int standard = item->data(0, kStandardRole).toInt();
  QString name = item->data(0, kFileRole).toString();
  // A standard row stands for its first file.
  if (name.isEmpty() && item->childCount() > 0) name = item->child(0)->data(0, kFileRole).toString();
  const std::string path = FindRuleFile(ctx_, name.toStdString());
  // A damaged file's numbers are shown as read, so the user can see what is wrong; the chart
  // uses only tables that load.
  Status read = ReadRuleFile(path, *tables);
  // A file row shows its tables even when reading fails, so a damaged file can be inspected. A
  // standard row whose file fails to read shows empty tables instead.
  ShowTables(read || item->data(0, kFileRole).isValid() ? tables.get() : nullptr);
  // The chart never draws from a partly read file: on failure it gets empty tables.
  if (!read) *tables = RuleTables{};
  // For a standard row, the name is its first file's, so the chart matches what the tables show.
  ShowChart(standard, name, *tables);
}

void StandardsManagerDialog::ShowTables(const RuleTables* t) {
  // Static, so empty tables can be shown by reference without a new allocation.
  static const RuleTables kEmpty{};
  const RuleTables& tables = t ? *t : kEmpty;
  FillTable(tables_[0], tables.conversion);
  FillTable(tables_[1], tables.angle);
  FillTable(tables_[2], tables.surface);
  FillTable(tables_[3], tables.pumped);
}

void StandardsManagerDialog::ShowChart(int standard, const QString& fileName, const RuleTables& tables) {
  auto* chart = new QChart;
  // The variant is worked out from the file name, and that variant picks the conversion case the
  // curves use.
  const auto [pumped, surface] = VariantOf(standard, fileName.toStdString());
  const ConversionCase& conversion = FindConversionCase(standard, pumped != 0, surface, false);
  chart->setTitle(QStringLiteral("%1 %2 测强曲线").arg(Utf8(std::string(StandardName(standard))), fileName));
  auto* axisX = new QValueAxis;
  axisX->setTitleText(QStringLiteral("回弹值 R"));
  // Fixed axes: rebound 20 to 60 and strength 0 to 60 MPa, for every standard.
  axisX->setRange(20, 60);
  auto* axisY = new QValueAxis;
  axisY->setTitleText(QStringLiteral("强度 f (MPa)"));
  axisY->setRange(0, 60);
  chart->addAxis(axisX, Qt::AlignBottom);
  chart->addAxis(axisY, Qt::AlignLeft);
  // The conversion the evaluation uses for such a member: the file's table or the curve.
  const double high = 60.0;
  // One colour per depth: the theme's palette has five and would repeat them.
  static const QColor kDepthColours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                         QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                         QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                         QColor(0x17, 0xbe, 0xcf)};
  // Seven depths, 0 to 6 mm, each taking its own entry of the seven kDepthColours.
  for (int depth = 0; depth <= 6; ++depth) {
    auto* series = new QLineSeries;
    series->setName(QStringLiteral("d = %1 mm").arg(depth));
    series->setColor(kDepthColours[depth]);
    // Counting in tenths avoids a drifting double: R runs from 20.0 to 60.0 in steps of 0.2,
    // giving 201 points.
    for (int tenths = 200; tenths <= 600; tenths += 2) {
      const double r = tenths / 10.0;
      const double f = ConvertStrength(conversion, tables, pumped != 0, r,
                                       CappedDepth(conversion, depth), high);
      // Points with no value (0 or less) or above 60 MPa are dropped, so a curve can stop short
      // instead of being clipped.
      if (f > 0.0 && f <= high) series->append(r, f);
    }
    chart->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);
  }
  // The new chart is installed before the old one is deleted. setChart hands the old chart back
  // without deleting it, so without the delete each selection would leak a chart.
  QChart* old = chart_->chart();
  chart_->setChart(chart);
  delete old;
}

void StandardsManagerDialog::ImportFolder() {
  FileDialogOptions options;
  // Asks for a folder, not a file; the import reads the .CALC files inside it.
  options.folder = true;
  options.title = "选择含规程文件的文件夹";
  std::optional<std::string> folder = ui_.ChooseOpenFile(options);
  if (!folder) return;
  // Called for each file that differs from the one in use under the same name; the answer decides
  // whether it is replaced.
  auto items = ImportRuleFiles(*folder, ctx_, [this](const ImportItem& item) {
    return AskToReplaceRuleFile(ui_, item);
  });
  results_->clear();
  // A failure of the whole import shows only its error and leaves the tree as it was.
  if (!items) {
    results_->addItem(Utf8(items.error()));
    return;
  }
  // An empty folder gets a note; the loop below then adds nothing.
  if (items->empty()) results_->addItem(Utf8(*folder) + QStringLiteral("：没有 .CALC 文件"));
  bool changed = false;
  for (const ImportItem& item : *items) {
    // Line format: "file：outcome", plus "：reason" when the import gives one.
    QString line = Utf8(item.fileName) + QStringLiteral("：") + QString::fromUtf8(ImportOutcomeText(item.outcome));
    if (!item.reason.empty()) line += QStringLiteral("：") + Utf8(item.reason);
    results_->addItem(line);
    // Only imported and replaced files count as a change; skipped or refused ones do not trigger
    // the signal.
    changed = changed || item.outcome == ImportOutcome::Imported ||
              item.outcome == ImportOutcome::Replaced;
  }
  // The tree is refreshed on every completed import, but listeners are told only of a real change.
  Refresh();
  if (changed) emit ruleFilesChanged();
}

void StandardsManagerDialog::OpenBuildDialog() {
  // The default when nothing is selected, or the selected file is already present.
  QString name = QStringLiteral("Info/专用规程.CALC");
  if (QTreeWidgetItem* item = tree_->currentItem()) {
    QString selected = item->data(0, kFileRole).toString();
    if (selected.isEmpty() && item->childCount() > 0) {
      selected = item->child(0)->data(0, kFileRole).toString();
    }
    // A selected file that is there already (the shipped national file, most often) is not
    // offered for replacing: the lab's own new file is.
    if (!selected.isEmpty() && CheckRuleFile(ctx_, selected.toStdString()).state != RuleFileState::Present) {
      // Only a missing or damaged file is offered as the name to write.
      name = selected;
    }
  }
  RuleFileBuildDialog dialog(ctx_, ui_, name, this);
  // Cancelling changes nothing, and no signal is sent.
  if (dialog.exec() != QDialog::Accepted) return;
  results_->clear();
  results_->addItem(dialog.resultText());
  Refresh();
  // Sent after every accepted build, without checking whether the file's contents changed.
  emit ruleFilesChanged();
}

}  // namespace korvane
