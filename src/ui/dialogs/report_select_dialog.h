#pragma once
// 生成报告 (dialog 136): the report format chosen from the catalogue, remembered in
// myReportSel.txt of the data folder and in the settings record, then the output file. A list
// shows for the members to report which formats can be made and, for the others, why not.

#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QTreeWidget;

namespace korvane {

class OpenProject;

class ReportSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReportSelectDialog(OpenProject& app, QWidget* parent = nullptr);

  int selectedIndex() const { return selected_; }
  const std::string& outputPath() const { return outputPath_; }
  QComboBox* combo() const { return combo_; }
  // Why each format cannot be made for the members to report ("" when it can), by index.
  const std::vector<std::string>& fitReasons() const { return reasons_; }

  // 确定: asks for the output file (.docx or .xlsx by the format); closes with OK when one
  // was chosen, cancelled otherwise.
  void Confirm();

 private:
  void OnSelectionChanged(int index);
  void FillFits();
  void ShowFit(int index);

  OpenProject& app_;
  QComboBox* combo_ = nullptr;
  QLabel* fitNote_ = nullptr;
  QTreeWidget* fits_ = nullptr;
  std::vector<std::string> reasons_;
  int selected_ = 0;
  std::string outputPath_;
};

}  // namespace korvane
