#pragma once
// The descriptive controls the add-member and batch-add dialogs share: kind, 关联, angle,
// moisture, texture, face, standard, 泵送, floor, the instrument texts, design grade,
// calibration values and the two dates. They read from and write into a member record.

#include <QObject>

#include "records/member_record.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace korvane {

class OpenProject;

class MemberFieldsForm : public QObject {
  Q_OBJECT

 public:
  // castDateControl / testDateControl: the picker numbers (1003 and 1004, swapped in the
  // batch-add dialog).
  MemberFieldsForm(OpenProject& app, QWidget* owner, int castDateControl, int testDateControl);

  // Lays the controls out in rows of the grid from row `first` on; returns the next free row.
  int AddToGrid(QGridLayout* grid, int first);

  // Shows the descriptive fields of m; the standard shown is `standard`.
  void Load(const MemberRecord& m, int standard);
  // Writes the controls into m: kind, angle, moisture, texture, face, standard, pumped,
  // floor, design grade, calibration values, instrument texts and dates.
  void StoreInto(MemberRecord& m) const;

  QCheckBox* linked() const { return linked_; }

 private:
  void OnKindSelected(int index);
  void UpdatePumpedEnabled(const MemberRecord& m);

  OpenProject& app_;
  QWidget* owner_;
  QComboBox* kind_;
  QCheckBox* linked_;
  QComboBox* angle_;
  QComboBox* moisture_;
  QComboBox* texture_;
  QComboBox* face_;
  QComboBox* standard_;
  QCheckBox* pumped_;
  QLineEdit* floor_;
  QLineEdit* model_;
  QLineEdit* number_;
  QLineEdit* certificate_;
  QComboBox* grade_;
  QComboBox* calibBefore_;
  QComboBox* calibAfter_;
  QDateEdit* castDate_;
  QDateEdit* testDate_;
};

}  // namespace korvane
