#pragma once
// 规程管理: every standard with its conversion and the state of its rule files; the four
// tables of a selected file read only, with strength against rebound for carbonation depths
// 0 … 6 mm; importing a folder of rule files and generating one from a curve.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "calc/calc_context.h"
#include "calc/rule_file_import.h"
#include "calc/rule_file_status.h"
#include "document/ui_port.h"

class QChartView;
class QLabel;
class QListWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvane {

class StandardsManagerDialog : public QDialog {
  Q_OBJECT

 public:
  // ui: where the dialog asks for a folder and whether to replace a file.
  StandardsManagerDialog(const CalcContext& ctx, UiPort& ui, QWidget* parent = nullptr);
  ~StandardsManagerDialog() override;

  // Re-reads the state of every file.
  void Refresh();
  // Selects the row of a rule file ("Info/全国旧版.CALC") under a standard.
  bool SelectFile(int standard, const QString& name);
  // 导入规程文件 and 生成规程文件.
  void ImportFolder();
  void OpenBuildDialog();
  // Brings the strength curves to the front.
  void ShowChartTab();
  // How the folders of the search order are written in the first line (pictures for the
  // documentation show the installed folders, not the machine's they were made on).
  void SetFolderText(std::function<std::string(const std::string&)> text);

  QTreeWidget* statusTree() const { return tree_; }
  QChartView* chartView() const { return chart_; }
  QListWidget* resultList() const { return results_; }

 signals:
  // A rule file was imported or written: evaluations should be run again.
  void ruleFilesChanged();

 private:
  void ShowSelection();
  void ShowTables(const RuleTables* tables);
  void ShowChart(int standard, const QString& fileName, const RuleTables& tables);

  CalcContext ctx_;
  UiPort& ui_;
  std::vector<StandardStatus> list_;
  QLabel* folders_ = nullptr;
  std::function<std::string(const std::string&)> folderText_;
  QTreeWidget* tree_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTableWidget* tables_[4] = {};
  QChartView* chart_ = nullptr;
  QListWidget* results_ = nullptr;
};

}  // namespace korvane
