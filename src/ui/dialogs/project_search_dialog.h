#pragma once
// 项目检索 (dialog 170): members of the project catalogue found by project, name, grade,
// verdict, test dates and report number, in a sortable table; a double-click asks to open the
// project at that member. The catalogue's database is set here, and folders are indexed with
// a progress dialog that can be cancelled.

#include <QDialog>
#include <string>

#include "calc/calc_context.h"
#include "catalogue/catalogue_queries.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace korvane {

class ProjectSearchDialog : public QDialog {
  Q_OBJECT

 public:
  // dataDir: where the database setting is kept; calc: how indexed files are evaluated.
  ProjectSearchDialog(std::string dataDir, const CalcContext& calc, QWidget* parent = nullptr);

  // Rows fetched at a time: a search that finds more lists the first page, 更多 adds the next.
  static constexpr int kPageRows = 1000;

  // 检索: fills the table with the first page of what the catalogue finds; false (with the
  // reason shown) when it fails.
  bool Search();
  // 更多: adds the next page of the last search.
  bool More();
  // 索引: brings the catalogue in step with the files under folder.
  bool IndexFolder(const QString& folder);
  // 保存设置: keeps the database named in the box (empty: the default file).
  bool SaveDatabaseSetting();

  QTableWidget* table() const { return table_; }
  QLabel* statusLabel() const { return status_; }

 signals:
  void openRequested(const QString& path, int member);

 private:
  void OnDoubleClick(int row);
  // Adds the page of the search at the table's end; false when the catalogue fails.
  bool AddPage();

  std::string dataDir_;
  CalcContext calc_;
  QLineEdit* database_ = nullptr;
  QLineEdit* project_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* grade_ = nullptr;
  QLineEdit* reportNo_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QCheckBox* belowGrade_ = nullptr;
  QLineEdit* folder_ = nullptr;
  QTableWidget* table_ = nullptr;
  QPushButton* more_ = nullptr;
  QLabel* status_ = nullptr;
  SearchFilter shown_;  // the search whose rows the table lists
  bool complete_ = true;
};

}  // namespace korvane
