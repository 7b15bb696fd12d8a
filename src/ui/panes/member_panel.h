#pragma once
// The member data panel (dialog 101): the descriptive fields of the current member, its
// results, and the switches for the grid and the member list. Every change is stored into
// the current member at once through the open project's edit path (copy, change, evaluate,
// store, modified, refresh); the panel keeps no member data of its own.

#include <QDate>
#include <QWidget>

#include "model/pane_commands.h"
#include "records/member_record.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvane {

class OpenProject;

class MemberPanel : public QWidget, public PaneCommands {
  Q_OBJECT

 public:
  explicit MemberPanel(OpenProject& app, QWidget* parent = nullptr);
  ~MemberPanel() override;

  // Fills every control from the current member (nothing when the document is empty).
  void RefreshMemberPanel();

  // The current member with the values the controls show (what 全部应用 copies).
  MemberRecord PanelValues() const;
  // 全部应用 (button 1329).
  void OpenApplyToAll();

  bool HandlesCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  void RunCommand(int id) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectHandlers();
  void Edit(const std::function<void(MemberRecord&)>& change);
  // The current member's record, or none when the list is empty or the current index
  // points past it (after a removal, before a new member is made current).
  const MemberRecord* CurrentRecord() const;

  // Change handlers, named after what they change.
  void OnNameChanged(const QString& text);
  void OnKindSelected(int index);
  void OnDateChanged(bool testDate, const QDate& date);
  void StoreDate(bool testDate, const QDate& date);
  bool CalendarOpen(const QDateEdit* picker) const;
  void OnCalendarShown(QDateEdit* picker, bool shown);
  void OnGradeSelected(int index);
  void CommitFloor();
  void CommitInstrumentText(QLineEdit* edit);
  void OnCalibrationSelected(bool after, int index);
  void OnMoistureSelected(int index);
  void OnTextureSelected(int index);
  void OnAngleSelected(int index);
  void OnFaceSelected(int index);
  void OnPumpedClicked();
  void OnStandardSelected(int index);
  void OnConversionModeClicked(int mode);
  void OnPerAreaClicked(bool checked);
  void OnShowCarbonationClicked(bool checked);
  void OnMarkWeakestClicked(bool checked);
  void ShowConversionMode(int standard, int tableLookup);

  OpenProject& app_;
  bool refreshing_ = false;
  QLabel* rulesFault_ = nullptr;          // names the member's missing or damaged rule file
  QPushButton* standardsManager_ = nullptr;

  // One opening of a picker's drop-down calendar: the date it opened on and whether a day
  // was chosen (clicked, or Return) before it closed.
  struct CalendarOpening {
    QDate opened;
    bool chosen = false;
  };
  CalendarOpening castOpening_;
  CalendarOpening testOpening_;

  QLineEdit* name_;
  QComboBox* kind_;
  QDateEdit* castDate_;
  QDateEdit* testDate_;
  QComboBox* grade_;
  QLineEdit* floor_;
  QLineEdit* instrumentModel_;
  QLineEdit* instrumentNo_;
  QLineEdit* certificateNo_;
  QComboBox* calibBefore_;
  QComboBox* calibAfter_;
  QComboBox* moisture_;
  QComboBox* texture_;
  QComboBox* angle_;
  QComboBox* face_;
  QCheckBox* pumped_;
  QComboBox* standard_;
  QRadioButton* curve_;
  QRadioButton* table_;
  QButtonGroup* conversionMode_;
  QCheckBox* perArea_;
  QLineEdit* minStrength_;
  QLineEdit* meanStrength_;
  QLineEdit* stdDev_;
  QLineEdit* estimated_;
  QLineEdit* meanCarbonation_;
  QCheckBox* showCarbonation_;
  QCheckBox* markWeakest_;
  QPushButton* applyAll_;
};

}  // namespace korvane
