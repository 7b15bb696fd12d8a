#pragma once
// 添加构件 (dialog 150): a new member made from an existing one (chosen with the spin
// buttons), with its own name and descriptive fields. It starts without readings unless
// 复制回弹值、碳化深度和芯样强度 is ticked.

#include <QDialog>

#include "records/member_record.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace korvane {

class OpenProject;
class MemberFieldsForm;

class AddMemberDialog : public QDialog {
  Q_OBJECT

 public:
  explicit AddMemberDialog(OpenProject& app, QWidget* parent = nullptr);

  int source() const { return source_; }
  // The spin buttons 1377: the next member (up) or the previous one (down).
  void StepSource(int step);

 private:
  MemberRecord SourceRecord() const;
  void ShowSource(int k);
  // The depth and the strengths the new member will start with, copied or not.
  void ShowCopied(const MemberRecord& source);
  void Confirm();

  OpenProject& app_;
  int source_ = 0;
  int standard_ = kDefaultStandard;
  MemberFieldsForm* form_;
  QLineEdit* number_;
  QLabel* position_;
  QLineEdit* name_;
  QLineEdit* areas_;
  QLineEdit* carbonation_;
  QLineEdit* conclusion_;
  QCheckBox* copyReadings_;
};

}  // namespace korvane
