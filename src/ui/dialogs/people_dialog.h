#pragma once
// 人员信息 (dialog 154): the people of people.info (newest first), the people chosen for the
// six personnel roles, and how signatures are printed. Adding and removing people writes
// people.info at once; roles and signature settings change on 确定.

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QTableWidget;

namespace korvane {

class OpenProject;

class PeopleDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PeopleDialog(OpenProject& app, QWidget* parent = nullptr);
  QTableWidget* list() const { return list_; }

 private:
  void FillList();
  void FillBoxes();
  void AddPerson();
  void RemoveTicked();
  void Confirm();

  OpenProject& app_;
  QTableWidget* list_;
  std::array<QComboBox*, 6> roles_{};
  QButtonGroup* signatureKind_;
  std::array<QCheckBox*, 3> signatureOn_{};
  std::array<QComboBox*, 3> signatureRole_{};
};

}  // namespace korvane
