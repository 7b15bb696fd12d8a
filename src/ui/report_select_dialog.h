#pragma once
// 生成报告 (dialog 136): the report format chosen from the catalogue, remembered in
// myReportSel.txt of the data folder and in the settings record, then the output file.

#include <QDialog>
#include <string>

class QComboBox;

namespace korvane {

class Application;

class ReportSelectDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ReportSelectDialog(Application& app, QWidget* parent = nullptr);

  int selectedIndex() const { return selected_; }
  const std::string& outputPath() const { return outputPath_; }
  QComboBox* combo() const { return combo_; }

  // 确定: asks for the output file (.docx or .xlsx by the format); closes with OK when one
  // was chosen, cancelled otherwise.
  void Confirm();

 private:
  void OnSelectionChanged(int index);

  Application& app_;
  QComboBox* combo_ = nullptr;
  int selected_ = 0;
  std::string outputPath_;
};

}  // namespace korvane
