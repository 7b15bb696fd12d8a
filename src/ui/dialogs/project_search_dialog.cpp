/*
 * Builds the 项目检索 window and runs its four actions against the catalogue database named in the box
 * at the top. Search reads the filter boxes into shown_, empties the table and asks AddPage for
 * the first page. More asks AddPage for the next page of the same shown_ filter, using the table's
 * row count as the offset, so the table and shown_ have to stay in step. IndexFolder brings one
 * folder into the catalogue behind a cancellable progress dialog, SaveDatabaseSetting stores the
 * box's text, and a double-click emits openRequested with the file and member that the row
 * remembers.
 */
#include "ui/dialogs/project_search_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue/catalogue_queries.h"
#include "catalogue/catalogue_setting.h"
#include "catalogue/database.h"
#include "catalogue/indexer.h"

namespace korvane {
namespace {

// Names the box by its control number; parent owns it.
QLineEdit* Edit(const char* objectName, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(objectName);
  return edit;
}

// Blank or whitespace-only text gives no value, so an empty box sets no filter field instead of an
// empty one; other text is passed on trimmed.
std::optional<std::string> TextOf(const QLineEdit* edit) {
  const QString text = edit->text().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return text.toStdString();
}

// A number cell that sorts as a number, not as text.
class NumericItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // Compares the numbers kept under Qt::UserRole, not the texts, so 9.5 sorts below 10.0 although
  // "9.5" sorts above "10.0" as text.
  bool operator<(const QTableWidgetItem& other) const override {
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
  }
};

// The shown text and the sort key are separate: a member without an estimate shows --- but sorts
// as -1, below any non-negative estimate.
QTableWidgetItem* SortableNumber(double value, const QString& text) {
  auto* item = new NumericItem(text);
  item->setData(Qt::UserRole, value);
  return item;
}

}  // namespace

ProjectSearchDialog::ProjectSearchDialog(std::string dataDir, const CalcContext& calc, QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir)), calc_(calc) {
  setObjectName("dlg170");
  setWindowTitle(QStringLiteral("项目检索"));
  calc_.status = nullptr;  // rule-file texts belong to the window's own evaluation

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  database_ = Edit("2201", this);
  database_->setText(QString::fromStdString(CatalogueDatabaseUrl(dataDir_)));
  auto* saveSetting = new QPushButton(QStringLiteral("保存设置"), this);
  saveSetting->setObjectName("2202");
  auto* databaseRow = new QHBoxLayout;
  databaseRow->addWidget(database_, 1);
  databaseRow->addWidget(saveSetting);
  form->addRow(QStringLiteral("数据库"), databaseRow);

  project_ = Edit("2203", this);
  name_ = Edit("2204", this);
  grade_ = Edit("2205", this);
  reportNo_ = Edit("2206", this);
  from_ = Edit("2207", this);
  to_ = Edit("2208", this);
  from_->setPlaceholderText("YYYY-MM-DD");
  to_->setPlaceholderText("YYYY-MM-DD");
  belowGrade_ = new QCheckBox(QStringLiteral("只列低于设计等级的构件"), this);
  belowGrade_->setObjectName("2209");
  form->addRow(QStringLiteral("工程名称"), project_);
  form->addRow(QStringLiteral("构件名称"), name_);
  form->addRow(QStringLiteral("设计等级"), grade_);
  form->addRow(QStringLiteral("报告编号"), reportNo_);
  auto* dates = new QHBoxLayout;
  dates->addWidget(from_);
  dates->addWidget(new QLabel(QStringLiteral("至"), this));
  dates->addWidget(to_);
  form->addRow(QStringLiteral("检测日期"), dates);
  form->addRow(QString(), belowGrade_);

  folder_ = Edit("2210", this);
  auto* index = new QPushButton(QStringLiteral("索引"), this);
  index->setObjectName("2211");
  auto* folderRow = new QHBoxLayout;
  folderRow->addWidget(folder_, 1);
  folderRow->addWidget(index);
  form->addRow(QStringLiteral("项目文件夹"), folderRow);
  layout->addLayout(form);

  auto* search = new QPushButton(QStringLiteral("检索"), this);
  search->setObjectName("2212");
  search->setDefault(true);
  layout->addWidget(search);

  // Column 0 must stay first: it also carries the row's file and member (set in AddPage), which
  // OnDoubleClick reads from it.
  table_ = new QTableWidget(0, 7, this);
  table_->setObjectName("2213");
  table_->setHorizontalHeaderLabels({QStringLiteral("工程名称"), QStringLiteral("构件名称"),
                                     QStringLiteral("设计等级"), QStringLiteral("推定值"),
                                     QStringLiteral("结论"), QStringLiteral("检测日期"),
                                     QStringLiteral("文件")});
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSortingEnabled(true);
  table_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(table_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("2214");
  more_ = new QPushButton(QStringLiteral("更多"), this);
  more_->setObjectName("2215");
  // 更多 stays off until a page comes back with a row to spare.
  more_->setEnabled(false);
  auto* statusRow = new QHBoxLayout;
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(more_);
  layout->addLayout(statusRow);
  resize(900, 600);

  connect(search, &QPushButton::clicked, this, [this] { Search(); });
  connect(more_, &QPushButton::clicked, this, [this] { More(); });
  connect(saveSetting, &QPushButton::clicked, this, [this] { SaveDatabaseSetting(); });
  connect(index, &QPushButton::clicked, this, [this] { IndexFolder(folder_->text()); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnDoubleClick(row); });
}

bool ProjectSearchDialog::Search() {
  SearchFilter filter;
  filter.project = TextOf(project_);
  filter.name = TextOf(name_);
  filter.grade = TextOf(grade_);
  filter.reportNo = TextOf(reportNo_);
  filter.from = TextOf(from_);
  filter.to = TextOf(to_);
  filter.belowGrade = belowGrade_->isChecked();
  // Kept so that More fetches later pages of this search even if the boxes are edited in between.
  shown_ = filter;
  table_->setRowCount(0);
  // Set before AddPage, so a query that fails leaves the table empty, 更多 off and More refusing.
  complete_ = true;
  more_->setEnabled(false);
  return AddPage();
}

bool ProjectSearchDialog::More() {
  // After a complete result or a failed search there is nothing to add.
  if (complete_) return false;
  return AddPage();
}

bool ProjectSearchDialog::AddPage() {
  // The database is opened again, read-only, for each page from the text in the box at that
  // moment, not the text used for the first page.
  auto db = OpenDatabase(database_->text().trimmed().toStdString(), DatabaseUse::kRead);
  if (!db) {
    status_->setText(QString::fromStdString(db.error()));
    return false;
  }
  // One row more than a page tells whether another page follows.
  SearchFilter page = shown_;
  // The offset is the count of rows already listed: after two full pages it is 2000 and the limit
  // 1001.
  page.offset = table_->rowCount();
  page.limit = kPageRows + 1;
  auto found = SearchMembers(**db, page);
  if (!found) {
    status_->setText(QString::fromStdString(found.error()));
    return false;
  }
  // Example: 1001 rows back means more follow, so the extra row is dropped here and comes back as
  // the first row of the next page; 1000 or fewer rows means the search is complete.
  complete_ = found->size() <= static_cast<std::size_t>(kPageRows);
  if (!complete_) found->pop_back();
  // Sorting is off while rows are placed, since a sorting table can move a row after each setItem
  // and the later cells of the same member would land in another row.
  table_->setSortingEnabled(false);
  int row = table_->rowCount();
  table_->setRowCount(row + static_cast<int>(found->size()));
  for (const FoundMember& m : *found) {
    auto* project = new QTableWidgetItem(QString::fromStdString(m.project));
    // The row remembers its file and member for the double-click, whatever the sort order.
    project->setData(Qt::UserRole, QString::fromStdString(m.file));
    project->setData(Qt::UserRole + 1, m.member);
    table_->setItem(row, 0, project);
    table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(m.name)));
    table_->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(m.grade)));
    // Estimates show one decimal but sort by their value.
    table_->setItem(row, 3, m.estimated ? SortableNumber(*m.estimated, QString::number(*m.estimated, 'f', 1))
                                        : SortableNumber(-1, QStringLiteral("---")));
    // No verdict shows ---; otherwise true shows 达到 and false shows 低于.
    table_->setItem(row, 4, new QTableWidgetItem(!m.meetsGrade ? QStringLiteral("---")
                                                 : *m.meetsGrade ? QStringLiteral("达到")
                                                                 : QStringLiteral("低于")));
    table_->setItem(row, 5, new QTableWidgetItem(QString::fromStdString(m.testDate.value_or(""))));
    table_->setItem(row, 6, new QTableWidgetItem(QString::fromStdString(m.file)));
    ++row;
  }
  table_->setSortingEnabled(true);
  more_->setEnabled(!complete_);
  // row now counts every listed row, earlier pages included.
  status_->setText(complete_ ? QStringLiteral("共 %1 个构件").arg(row)
                             : QStringLiteral("已列出 %1 个构件，还有更多").arg(row));
  return true;
}

// A blank folder does nothing. This open uses OpenDatabase's default use, unlike the read-only
// open in AddPage.
bool ProjectSearchDialog::IndexFolder(const QString& folder) {
  if (folder.trimmed().isEmpty()) return false;
  auto db = OpenDatabase(database_->text().trimmed().toStdString());
  if (!db) {
    status_->setText(QString::fromStdString(db.error()));
    return false;
  }
  // The range 0..0 keeps the bar busy until the first progress call sets the real maximum; the
  // dialog appears only after 300 ms.
  QProgressDialog progress(QStringLiteral("正在索引项目文件..."), QStringLiteral("取消"), 0, 0, this);
  progress.setObjectName("dlg170progress");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  IndexOptions options;
  // Indexing runs on this thread, so processEvents keeps the dialog painted and lets 取消 be
  // clicked; cancelled reads that click back.
  options.progress = [&progress](std::size_t done, std::size_t total) {
    progress.setMaximum(static_cast<int>(total));
    progress.setValue(static_cast<int>(done));
    QCoreApplication::processEvents();
  };
  options.cancelled = [&progress] { return progress.wasCanceled(); };
  const std::string roots[] = {folder.trimmed().toStdString()};
  auto summary = IndexFolders(**db, roots, calc_, options);
  // Closes the progress dialog before the result is shown.
  progress.reset();
  if (!summary) {
    status_->setText(QString::fromStdString(summary.error()));
    return false;
  }
  // Damaged files are counted here but are not reported one by one; only problems are listed below
  // the counts.
  QString text = QStringLiteral("新增 %1，更新 %2，删除 %3，未变 %4，损坏 %5")
                     .arg(summary->added).arg(summary->updated).arg(summary->removed)
                     .arg(summary->unchanged).arg(summary->damaged.size());
  if (summary->cancelled) text += QStringLiteral("（已取消）");
  for (const std::string& p : summary->problems) text += "\n" + QString::fromStdString(p);
  status_->setText(text);
  // True only when no problems were reported; a cancelled run or damaged files alone still return
  // true.
  return summary->problems.empty();
}

bool ProjectSearchDialog::SaveDatabaseSetting() {
  std::string url = database_->text().trimmed().toStdString();
  // Naming the default file by its full path stores an empty setting, the same as leaving the box
  // empty.
  if (url == dataDir_ + kCatalogueDefaultFile) url.clear();
  Status saved = SaveCatalogueDatabaseUrl(dataDir_, url);
  status_->setText(saved ? QStringLiteral("设置已保存。") : QString::fromStdString(saved.error()));
  return saved.ok();
}

// Column 0 holds the file and member whatever column the table is sorted by; a row without that
// item emits nothing.
void ProjectSearchDialog::OnDoubleClick(int row) {
  const QTableWidgetItem* item = table_->item(row, 0);
  if (!item) return;
  emit openRequested(item->data(Qt::UserRole).toString(), item->data(Qt::UserRole + 1).toInt());
}

}  // namespace korvane
