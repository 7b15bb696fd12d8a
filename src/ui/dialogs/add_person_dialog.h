#pragma once
// 添加人员 (dialog 155): a name, a personnel number and, through 导入, a signature picture
// kept as Image/<name>.bmp. 添加 appends the person to people.info.

#include <QDialog>

class QLabel;
class QLineEdit;

namespace korvane {

class OpenProject;

class AddPersonDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AddPersonDialog(OpenProject& app, QWidget* parent = nullptr);
  bool pictureImported() const { return pictureImported_; }

 private:
  void ImportPicture();
  void Add();

  OpenProject& app_;
  QLineEdit* name_;
  QLineEdit* number_;
  QLabel* picture_;
  bool pictureImported_ = false;
};

}  // namespace korvane
