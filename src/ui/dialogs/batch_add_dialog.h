#pragma once
// 批量添加构件 (dialog 151): numbered members with random readings and carbonation, made
// from the remembered template. 刷新 generates them into the preview; 添加 appends them.

#include <QDialog>
#include <vector>

#include "document/member_adding.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace korvane {

class OpenProject;
class MemberFieldsForm;

class BatchAddDialog : public QDialog {
  Q_OBJECT

 public:
  explicit BatchAddDialog(OpenProject& app, QWidget* parent = nullptr);

  QTableWidget* preview() const { return preview_; }
  const std::vector<GeneratedMember>& generated() const { return generated_; }
  void Generate();  // 刷新

 private:
  BatchAddParams Params() const;
  void Add();

  OpenProject& app_;
  MemberFieldsForm* form_;
  QLineEdit* prefix_;
  QLineEdit* count_;
  QLineEdit* areas_;
  QLineEdit* start_;
  QLineEdit* reboundMid_;
  QLineEdit* reboundDev_;
  QLineEdit* carbonationMid_;
  QLineEdit* carbonationLow_;
  QLineEdit* carbonationHigh_;
  QCheckBox* threeAreas_;
  QCheckBox* twoAreas_;
  QTableWidget* preview_;
  std::vector<GeneratedMember> generated_;
};

}  // namespace korvane
