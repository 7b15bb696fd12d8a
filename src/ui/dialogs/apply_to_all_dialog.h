#pragma once
// 全部应用 (dialog 152): chosen fields shown in the member data panel copied into all members
// or into the ticked ones.

#include <QDialog>
#include <array>

#include "records/member_record.h"

class QCheckBox;
class QRadioButton;

namespace korvane {

class OpenProject;

class ApplyToAllDialog : public QDialog {
  Q_OBJECT

 public:
  // source: the current member with the values the panel shows.
  ApplyToAllDialog(OpenProject& app, const MemberRecord& source, QWidget* parent = nullptr);

 private:
  void Apply();

  OpenProject& app_;
  MemberRecord source_;
  QRadioButton* all_;
  QRadioButton* ticked_;
  QCheckBox* selectAll_;
  std::array<QCheckBox*, 12> fields_{};
};

}  // namespace korvane
