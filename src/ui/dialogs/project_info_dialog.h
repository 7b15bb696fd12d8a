#pragma once
// 工程信息 (dialog 105): the twenty texts of the project information. It starts from the
// values it is given (the open project's own information), 导入信息 takes them from a member
// data file, and 确定 also keeps them in prtcfg.cfg as the defaults a new project starts from.

#include <QDialog>
#include <map>

#include "records/project_info.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace korvane {

class OpenProject;

class ProjectInfoDialog : public QDialog {
  Q_OBJECT

 public:
  ProjectInfoDialog(OpenProject& app, const ProjectInfo& start, QWidget* parent = nullptr);
  // The values confirmed (after 确定).
  const ProjectInfo& values() const { return values_; }

 private:
  void Show(const ProjectInfo& info);
  ProjectInfo FromControls() const;
  void Import();
  void Confirm();

  OpenProject& app_;
  ProjectInfo values_{};
  std::map<int, QLineEdit*> edits_;  // every text box by control number (1065's line edit too)
  QComboBox* structure_;
  QDateEdit* date_;
};

}  // namespace korvane
