/*
 * Edits the descriptive fields of the project's current member in one Qt pane, and shows that
 * member's strengths and carbonation as read-only results. The constructor builds the controls,
 * connects their handlers, then subscribes to the project's reset, current-member, removal,
 * member-change and settings signals, and each of those repaints the pane through
 * RefreshMemberPanel. Each user change goes through Edit to OpenProject::EditCurrentMember. Every
 * programmatic fill runs with refreshing_ raised, so the handlers those setters trigger return
 * without writing back. Date pickers hold back stores while their calendar is open, and text boxes
 * commit on Return or on focus loss through an event filter that the destructor detaches. The pane
 * also runs the strength-correction, calibration and batch-evaluate commands.
 */
#include "ui/panes/member_panel.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

#include "calc/carbonation.h"
#include "calc/standards_catalogue.h"
#include "document/member_adding.h"
#include "document/member_list_commands.h"
#include "model/command_ids.h"
#include "model/open_project.h"
#include "records/dates.h"
#include "records/gbk_text.h"
#include "records/member_helpers.h"
#include "records/name_lists.h"
#include "records/number_text.h"
#include "settings/print_config_file.h"
#include "settings/settings_file.h"
#include "settings/settings_file_names.h"
#include "ui/common/gbk_length_validator.h"
#include "ui/common/member_rules_info.h"
#include "ui/common/optional_date.h"
#include "ui/common/standard_choices.h"
#include "ui/common/strength_texts.h"
#include "ui/dialogs/apply_to_all_dialog.h"
#include "ui/dialogs/calibration_dialog.h"
#include "ui/dialogs/dialog_controls.h"
#include "ui/dialogs/standards_manager_dialog.h"
#include "ui/dialogs/strength_correction_dialog.h"
#include "ui/panes/pane_bus.h"

namespace korvane {
namespace {

// Byte limit for the name box: the validator enforces it while typing, and OnNameChanged checks it
// again before storing.
constexpr int kNameLimit = static_cast<int>(kMaxMemberNameBytes);
// Byte limit for the instrument model box; the two below limit the instrument and certificate
// number boxes.
constexpr int kModelLimit = 9;
constexpr int kNumberLimit = 19;
constexpr int kStandardTableLookup = 5;  // the standard with the 曲线/查表 choice
// Display format shared by both pickers, with the year, month and day zero-padded between Chinese
// markers.
constexpr char kDateFormat[] = "yyyy年MM月dd日";
// A member without a casting or test date shows its picker at this date, drawn as "未设置":
// never the date of the member shown before it.
const QDate kUnsetDate = DateNotSet();

// An invalid date and the unset sentinel both count as not set, so StoreDate never writes either
// into a record.
bool IsSet(const QDate& date) { return date.isValid() && date != kUnsetDate; }

// Yields an empty string for an unset date, so PanelValues writes an empty cast or test field when
// the picker shows none.
std::string DateField(const QDate& date) {
  return IsSet(date) ? FormatDateGbk({date.year(), date.month(), date.day()}) : std::string();
}

// Sets a text only when it differs, so a box being typed into keeps its cursor.
void SetTextIfChanged(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

// The panel reads dates by the same rule as the checks and the reports.
std::optional<QDate> RecordDate(std::string_view gbk) {
  // A record text that does not parse gives no date, and RefreshMemberPanel then shows kUnsetDate
  // in its place.
  auto date = ParseRecordDate(gbk);
  if (!date) return std::nullopt;
  return QDate(date->year, date->month, date->day);
}

// A narrow, read-only result box that only RefreshMemberPanel writes to; the user cannot type into
// it.
QLineEdit* ResultBox(const char* number, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(number));
  box->setReadOnly(true);
  box->setMaximumWidth(70);
  return box;
}

}  // namespace

// The order matters: BuildControls creates every widget before ConnectHandlers wires them, and the
// final RefreshMemberPanel fills them under refreshing_ so that the first fill stores nothing.
MemberPanel::MemberPanel(OpenProject& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("dlg101"));
  BuildControls();
  ConnectHandlers();
  setFocusProxy(name_);  // F6 into this pane lands on the name

  // Resets, a new current member and removals all repaint from whichever member is now current;
  // RefreshMemberPanel leaves the controls untouched when no member is current.
  connect(&app_, &OpenProject::documentReset, this, &MemberPanel::RefreshMemberPanel);
  connect(&app_, &OpenProject::currentMemberChanged, this, &MemberPanel::RefreshMemberPanel);
  connect(&app_, &OpenProject::membersRemoved, this, &MemberPanel::RefreshMemberPanel);
  // Changes to other members are ignored, since the pane only ever shows the current one.
  connect(&app_, &OpenProject::memberChanged, this, [this](int index) {
    if (index == app_.document().currentMember()) RefreshMemberPanel();
  });
  connect(&app_, &OpenProject::settingsChanged, this, [this] {
    // The two switches follow the settings with their signals blocked, so no connected signal
    // fires while they are set from outside.
    QSignalBlocker b1(showCarbonation_), b2(markWeakest_);
    showCarbonation_->setChecked(app_.settings().showCarbonation != 0);
    markWeakest_->setChecked(app_.printConfig().markThreeWeakest != 0);
  });
  RefreshMemberPanel();
}

MemberPanel::~MemberPanel() {
  // No key or focus event may reach the filter while the boxes go away.
  for (QLineEdit* box : {name_, floor_, instrumentModel_, instrumentNo_, certificateNo_}) {
    box->removeEventFilter(this);
  }
  // The filter also watches each calendar's window, as installed in ConnectHandlers, so it is
  // detached there as well.
  for (QDateEdit* picker : {castDate_, testDate_}) {
    if (QCalendarWidget* calendar = picker->calendarWidget()) calendar->window()->removeEventFilter(this);
  }
}

// Creates and names every control, lays them out, and sets the switches and conversion buttons to
// their starting state; no handler is connected yet, so none of these initial values reaches a
// record.
void MemberPanel::BuildControls() {
  auto label = [this](const char* number, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    if (number) l->setObjectName(QString::fromLatin1(number));
    return l;
  };
  auto combo = [this](const char* number) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(number));
    return box;
  };
  // A limit of 0 leaves the box without a validator, as for the floor box; every box made here
  // gets the panel as its event filter, which eventFilter and the destructor rely on.
  auto edit = [this](const char* number, int limitBytes) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(number));
    if (limitBytes > 0) {
      auto* limit = new GbkLengthValidator(limitBytes, box);
      // A refused keystroke is reported on the project's status line with the validator's text.
      limit->SetRefusalSink([this](const QString& text) { app_.ShowStatus(text.toStdString()); });
      box->setValidator(limit);
    }
    box->installEventFilter(this);
    return box;
  };
  auto date = [this](const char* number) {
    // Starts at today's date until the first refresh sets the member's own date or kUnsetDate.
    auto* picker = new QDateEdit(QDate::currentDate(), this);
    picker->setObjectName(QString::fromLatin1(number));
    picker->setDisplayFormat(QString::fromUtf8(kDateFormat));
    picker->setCalendarPopup(true);
    OptionalDate::Install(picker);
    // A typed date counts once it is complete, not digit by digit.
    picker->setKeyboardTracking(false);
    return picker;
  };

  name_ = edit("1002", kNameLimit);
  kind_ = combo("1117");
  FillList(kind_, kMemberKinds);
  castDate_ = date("1003");
  testDate_ = date("1004");
  grade_ = combo("1009");
  // The list index k is the argument passed to DesignGradeText, so OnGradeSelected can turn an
  // index straight back into the stored grade text.
  for (int k = 0; k < kDesignGradeCount; ++k) grade_->addItem(QString::fromStdString(DesignGradeText(k)));
  floor_ = edit("1041", 0);
  floor_->setMaximumWidth(50);
  instrumentModel_ = edit("1018", kModelLimit);
  instrumentNo_ = edit("1019", kNumberLimit);
  certificateNo_ = edit("1020", kNumberLimit);
  calibBefore_ = combo("1037");
  calibAfter_ = combo("1038");
  for (QComboBox* box : {calibBefore_, calibAfter_}) {
    // Index k shows CalibrationValue(k) for five values; the record stores the index, and index 2
    // is the starting choice until a member is shown.
    for (int k = 0; k < 5; ++k) box->addItem(QString::number(CalibrationValue(k)));
    box->setCurrentIndex(2);
  }
  moisture_ = combo("1010");
  FillList(moisture_, kMoistures);
  texture_ = combo("1006");
  FillList(texture_, kTextures);
  angle_ = combo("1007");
  FillList(angle_, kAngles);
  // The angle list starts on horizontal, the same choice OnKindSelected makes for kinds 0 to 2.
  angle_->setCurrentIndex(kHorizontalAngle);
  face_ = combo("1008");
  FillList(face_, kSurfaces);
  pumped_ = new QCheckBox(QStringLiteral("泵送"), this);
  pumped_->setObjectName(QStringLiteral("1011"));
  standard_ = combo("1071");
  // The list index is the standard number, since OnStandardSelected stores the index directly into
  // the record.
  FillStandardChoices(standard_, app_.calc());
  curve_ = new QRadioButton(QStringLiteral("曲线"), this);
  curve_->setObjectName(QStringLiteral("1381"));
  table_ = new QRadioButton(QStringLiteral("查表"), this);
  table_->setObjectName(QStringLiteral("1382"));
  conversionMode_ = new QButtonGroup(this);
  // The button ids 0 and 1 match the values OnConversionModeClicked stores in tableLookup.
  conversionMode_->addButton(curve_, 0);
  conversionMode_->addButton(table_, 1);
  curve_->setChecked(true);
  perArea_ = new QCheckBox(QStringLiteral("仅应用到测区"), this);
  perArea_->setObjectName(QStringLiteral("1350"));
  minStrength_ = ResultBox("1013", this);
  meanStrength_ = ResultBox("1015", this);
  stdDev_ = ResultBox("1012", this);
  estimated_ = ResultBox("1014", this);
  meanCarbonation_ = ResultBox("1016", this);
  showCarbonation_ = new QCheckBox(QStringLiteral("显示碳化测量值"), this);
  showCarbonation_->setObjectName(QStringLiteral("1330"));
  markWeakest_ = new QCheckBox(QStringLiteral("标记3个最小强度构件"), this);
  markWeakest_->setObjectName(QStringLiteral("1353"));
  applyAll_ = new QPushButton(QStringLiteral("全部应用"), this);
  applyAll_->setObjectName(QStringLiteral("1329"));

  // Four rows of fields on the left, the results in a block on the right.
  auto row = [](std::initializer_list<QWidget*> widgets) {
    // Each row ends in a stretch, so its controls stay packed to the left.
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    for (QWidget* w : widgets) line->addWidget(w);
    line->addStretch(1);
    return line;
  };
  name_->setFixedWidth(130);
  floor_->setFixedWidth(50);
  instrumentModel_->setFixedWidth(90);
  instrumentNo_->setFixedWidth(130);
  certificateNo_->setFixedWidth(130);
  standard_->setMinimumWidth(130);
  auto* fields = new QVBoxLayout;
  fields->setSpacing(2);
  fields->addLayout(row({label("1098", "构件名称"), name_, kind_, label("1099", "浇筑日期"), castDate_,
                         label("1101", "检测日期"), testDate_, label("1102", "设计等级"), grade_,
                         label("1113", "楼层"), floor_}));
  fields->addLayout(row({label("1104", "仪器型号"), instrumentModel_, label("1107", "仪器编号"),
                         instrumentNo_, label("1110", "仪器检定号"), certificateNo_,
                         label("1112", "率定值(前/后)"), calibBefore_, calibAfter_}));
  fields->addLayout(row({label("1100", "测试面状况"), moisture_, texture_, angle_, face_, pumped_,
                         label(nullptr, "规程"), standard_, curve_, table_}));
  rulesFault_ = new QLabel(this);
  rulesFault_->setObjectName(QStringLiteral("2173"));
  rulesFault_->setStyleSheet(QStringLiteral("color: red"));
  standardsManager_ = new QPushButton(QStringLiteral("规程管理"), this);
  standardsManager_->setObjectName(QStringLiteral("2174"));
  // Stays hidden until RefreshMemberPanel finds a rule fault to report.
  standardsManager_->hide();
  fields->addLayout(row({perArea_, showCarbonation_, markWeakest_, applyAll_, rulesFault_,
                         standardsManager_}));

  auto* results = new QGridLayout;
  results->setHorizontalSpacing(4);
  results->setVerticalSpacing(2);
  results->addWidget(label("1108", "强度最小值"), 0, 0);
  results->addWidget(minStrength_, 0, 1);
  results->addWidget(label("1105", "强度平均值"), 0, 2);
  results->addWidget(meanStrength_, 0, 3);
  results->addWidget(label("1106", "强度标准差"), 1, 0);
  results->addWidget(stdDev_, 1, 1);
  results->addWidget(label("1103", "构件强度"), 1, 2);
  results->addWidget(estimated_, 1, 3);
  results->addWidget(label("1109", "平均碳化"), 2, 0);
  results->addWidget(meanCarbonation_, 2, 1);

  auto* panel = new QHBoxLayout(this);
  panel->setContentsMargins(4, 2, 4, 2);
  // The fields take all spare width (stretch 1), while the results block keeps its natural size.
  panel->addLayout(fields, 1);
  panel->addSpacing(12);
  panel->addLayout(results);
  panel->addStretch(0);
  showCarbonation_->setChecked(app_.settings().showCarbonation != 0);
  markWeakest_->setChecked(app_.printConfig().markThreeWeakest != 0);
  // Sets the conversion buttons' visibility from an empty record's standard before any member is
  // loaded.
  ShowConversionMode(ShownStandard(MemberRecord{}), 0);
}

void MemberPanel::ConnectHandlers() {
  connect(name_, &QLineEdit::textChanged, this, &MemberPanel::OnNameChanged);
  connect(kind_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnKindSelected);
  // Both pickers share OnDateChanged; the flag tells a cast date (false) from a test date (true).
  connect(castDate_, &QDateEdit::dateChanged, this, [this](QDate d) { OnDateChanged(false, d); });
  connect(testDate_, &QDateEdit::dateChanged, this, [this](QDate d) { OnDateChanged(true, d); });
  // While a drop-down calendar is open its date moves with every step through the month; the
  // date is stored once, when the calendar closes on a chosen day.
  for (QDateEdit* picker : {castDate_, testDate_}) {
    QCalendarWidget* calendar = picker->calendarWidget();
    if (!calendar) continue;
    calendar->window()->installEventFilter(this);
    // Each picker has its own CalendarOpening, so a choice in one calendar never stores into the
    // other date.
    CalendarOpening* opening = picker == testDate_ ? &testOpening_ : &castOpening_;
    // A click or an activation marks the opening as chosen; OnCalendarShown reads that mark after
    // the popup hides.
    connect(calendar, &QCalendarWidget::clicked, this, [opening] { opening->chosen = true; });
    connect(calendar, &QCalendarWidget::activated, this, [opening] { opening->chosen = true; });
  }
  connect(grade_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnGradeSelected);
  // Return commits the floor here; losing focus commits it through eventFilter.
  connect(floor_, &QLineEdit::returnPressed, this, &MemberPanel::CommitFloor);
  // Typing into these boxes counts as a change of the document at once; a key that changes
  // no text (a shortcut such as Ctrl+O, an arrow) does not.
  for (QLineEdit* box : {floor_, instrumentModel_, instrumentNo_, certificateNo_}) {
    connect(box, &QLineEdit::textEdited, this, [this] { app_.document().SetModified(true); });
  }
  for (QLineEdit* box : {instrumentModel_, instrumentNo_, certificateNo_}) {
    // Return commits the box's text, and focus loss does the same through eventFilter;
    // CommitInstrumentText tells the three boxes apart by pointer.
    connect(box, &QLineEdit::returnPressed, this, [this, box] { CommitInstrumentText(box); });
  }
  connect(calibBefore_, &QComboBox::currentIndexChanged, this, [this](int i) { OnCalibrationSelected(false, i); });
  connect(calibAfter_, &QComboBox::currentIndexChanged, this, [this](int i) { OnCalibrationSelected(true, i); });
  connect(moisture_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnMoistureSelected);
  connect(texture_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnTextureSelected);
  connect(angle_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnAngleSelected);
  connect(face_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnFaceSelected);
  connect(pumped_, &QCheckBox::clicked, this, &MemberPanel::OnPumpedClicked);
  connect(standard_, &QComboBox::currentIndexChanged, this, &MemberPanel::OnStandardSelected);
  // Rule files brought in from anywhere (the panel's button, the 工具 menu) make their
  // standards selectable at once.
  connect(&app_, &OpenProject::ruleFilesChanged, this, [this] {
    // The choices are re-marked first, so the refresh then selects the member's standard from the
    // updated list.
    MarkStandardChoices(standard_, app_.calc());
    RefreshMemberPanel();
  });
  connect(standardsManager_, &QPushButton::clicked, this, [this] {
    // The dialog runs modally; its ruleFilesChanged is forwarded to the project so other listeners
    // hear of it too.
    StandardsManagerDialog dialog(app_.calc(), app_.ui(), this);
    connect(&dialog, &StandardsManagerDialog::ruleFilesChanged, &app_, &OpenProject::RuleFilesChanged);
    // Opens on the current standard and on the rule file the last refresh stored in the button's
    // ruleFile property.
    dialog.SelectFile(standard_->currentIndex(), standardsManager_->property("ruleFile").toString());
    dialog.exec();
    MarkStandardChoices(standard_, app_.calc());
    RefreshMemberPanel();
  });
  connect(curve_, &QRadioButton::clicked, this, [this] { OnConversionModeClicked(0); });
  connect(table_, &QRadioButton::clicked, this, [this] { OnConversionModeClicked(1); });
  connect(perArea_, &QCheckBox::clicked, this, &MemberPanel::OnPerAreaClicked);
  connect(showCarbonation_, &QCheckBox::clicked, this, &MemberPanel::OnShowCarbonationClicked);
  connect(markWeakest_, &QCheckBox::clicked, this, &MemberPanel::OnMarkWeakestClicked);
  connect(applyAll_, &QPushButton::clicked, this, &MemberPanel::OpenApplyToAll);
}

// Watches two groups of objects: the calendar windows, whose Show and Hide drive OnCalendarShown,
// and the five text boxes, where the floor's keys are filtered and focus loss commits the floor or
// an instrument box. Returning true swallows a key; every other event goes on to
// QWidget::eventFilter.
bool MemberPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
    for (QDateEdit* picker : {castDate_, testDate_}) {
      QCalendarWidget* calendar = picker->calendarWidget();
      if (calendar && watched == calendar->window()) OnCalendarShown(picker, event->type() == QEvent::Show);
    }
  }
  if (watched == floor_ || watched == name_ || watched == instrumentModel_ ||
      watched == instrumentNo_ || watched == certificateNo_) {
    if (event->type() == QEvent::KeyPress) {
      if (watched == floor_) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The floor takes digits, '-' and control keys only; Delete and '.' are dropped.
        if (key->key() == Qt::Key_Delete) return true;
        const QString text = key->text();
        if (!text.isEmpty()) {
          const char16_t ch = text.at(0).unicode();
          // A character below 16 covers control keys such as Backspace (8) and Return (13), which
          // must still reach the box. For example, '3' passes and 'a' is swallowed.
          const bool allowed = (ch >= u'0' && ch <= u'9') || ch == u'-' || ch < 16;
          if (!allowed) return true;
        }
      }
    } else if (event->type() == QEvent::FocusOut) {
      if (watched == floor_) {
        CommitFloor();
      } else if (watched != name_) {
        CommitInstrumentText(static_cast<QLineEdit*>(watched));
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MemberPanel::Edit(const std::function<void(MemberRecord&)>& change) {
  // Does nothing when no member is current, so a handler firing on an empty document changes
  // nothing.
  if (!CurrentRecord()) return;
  app_.EditCurrentMember(change);
}

const MemberRecord* MemberPanel::CurrentRecord() const {
  const Document& doc = app_.document();
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize()) return nullptr;
  return &doc.members().ElementAt(current);
}

// Writes the current member into every control with refreshing_ raised, so the handlers these
// setters trigger return at once. The rules are loaded first because the strength range texts and
// the pumped switch depend on them. Step 6 then overwrites the member-wide angle and face that
// step 5 selected.
void MemberPanel::RefreshMemberPanel() {
  Document& doc = app_.document();
  const int current = doc.currentMember();
  if (current < 0 || current >= doc.members().GetSize()) return;
  // A standard outside the catalogue is taken as the default and stored so.
  MemberRecord& stored = doc.members().ElementAt(current);
  // The repair is made in the stored record, not a copy, so the rules, the list and the conversion
  // buttons all see the default from here on; for example, a standard of -1 becomes
  // kDefaultStandard.
  if (stored.standard < 0 || stored.standard >= kStandardCount) stored.standard = kDefaultStandard;
  const MemberRecord& m = stored;

  refreshing_ = true;
  // 1. The range of the member's standard and its pumped table.
  MemberRulesInfo rules = LoadMemberRulesInfo(m, app_.calc());

  const QString fault = QString::fromStdString(RuleFaultText(rules));
  rulesFault_->setText(fault);
  // The manager button appears only while a fault text is shown.
  standardsManager_->setVisible(!fault.isEmpty());
  standardsManager_->setProperty("ruleFile", QString::fromStdString(rules.faultyFile));

  // 2. Name and dates; a missing or unreadable date shows as not set.
  SetTextIfChanged(name_, Utf8(GbkToUtf8Lossy(FieldText(m.name))));
  castDate_->setDate(RecordDate(FieldText(m.castDate)).value_or(kUnsetDate));
  testDate_->setDate(RecordDate(FieldText(m.testDate)).value_or(kUnsetDate));

  // 3. Floor and instrument texts.
  SetTextIfChanged(floor_, QString::number(m.floor));
  SetTextIfChanged(instrumentModel_, Utf8(FieldUtf8(m.instrumentModel)));
  SetTextIfChanged(instrumentNo_, Utf8(FieldUtf8(m.instrumentNo)));
  SetTextIfChanged(certificateNo_, Utf8(FieldUtf8(m.certificateNo)));

  // 4. Results.
  meanCarbonation_->setText(QString::fromStdString(ResultOrDashes(m.meanCarbonation, 1)));
  // When the strengths are not reportable, all four strength boxes show kUnreportedStrength
  // instead of numbers; the carbonation mean above is shown either way.
  if (StrengthsReportable(m)) {
    meanStrength_->setText(QString::fromStdString(ResultOrDashes(m.meanStrength, 1)));
    stdDev_->setText(QString::fromStdString(ResultOrDashes(m.stdDev, 2)));
    // Minimum and estimated strength are shown against the standard's range, with RangeText taking
    // the rules' low and high bounds.
    minStrength_->setText(QString::fromStdString(RangeText(m.minStrength, rules.strengthLow, rules.strengthHigh)));
    estimated_->setText(
        QString::fromStdString(RangeText(m.estimatedStrength, rules.strengthLow, rules.strengthHigh)));
  } else {
    for (QLineEdit* box : {meanStrength_, stdDev_, minStrength_, estimated_}) box->setText(kUnreportedStrength);
  }

  // 5. Lists.
  SelectEntry(kind_, m.kind);
  SelectEntry(grade_, DesignGradeIndex(m));
  SelectEntry(moisture_, m.moisture);
  SelectEntry(texture_, m.texture);
  SelectEntry(angle_, m.angle);
  SelectEntry(face_, m.surface);
  SelectEntry(calibBefore_, m.calibBefore);
  SelectEntry(calibAfter_, m.calibAfter);

  // 6. Angle and face per area follow the member's own switch.
  const uint8_t perArea = m.perAreaFaces ? 1 : 0;
  // The member's switch is copied into both session settings, which the kind, angle and face
  // handlers then read to decide between the per-area slot and the member-wide value.
  app_.settings().perAreaAngle = perArea;
  app_.settings().perAreaSurface = perArea;
  perArea_->setChecked(perArea != 0);
  const int area = doc.currentArea();
  // Only a current area within 0..kAreaSlots-1 selects a per-area value; otherwise the member-wide
  // angle and face set above stay shown.
  if (perArea && area >= 0 && area < kAreaSlots) {
    SelectEntry(angle_, m.areaAngle[area]);
    SelectEntry(face_, m.areaSurface[area]);
  }

  // 7. Standard and pumped flag.
  SelectEntry(standard_, m.standard);
  // Shows the 曲线/查表 buttons only for the standard that has that choice, and checks the one
  // matching tableLookup.
  ShowConversionMode(m.standard, m.tableLookup);
  pumped_->setChecked(m.pumped != 0);

  // 8. 泵送 is offered where pumped concrete makes a difference.
  pumped_->setEnabled(PumpedApplies(m.standard, rules));

  // 9. The switches kept in the settings files.
  markWeakest_->setChecked(app_.printConfig().markThreeWeakest != 0);
  showCarbonation_->setChecked(app_.settings().showCarbonation != 0);
  refreshing_ = false;
}

void MemberPanel::ShowConversionMode(int standard, int tableLookup) {
  // Any nonzero tableLookup checks 查表, and 0 checks 曲线; the buttons keep their check even while
  // hidden.
  const bool visible = standard == kStandardTableLookup;
  curve_->setVisible(visible);
  table_->setVisible(visible);
  (tableLookup ? table_ : curve_)->setChecked(true);
}

// Runs on every text change, so the name is stored keystroke by keystroke rather than on commit.
void MemberPanel::OnNameChanged(const QString& text) {
  if (refreshing_) return;
  const MemberRecord* current = CurrentRecord();
  if (!current) return;
  const MemberRecord& m = *current;
  QString stored = Utf8(GbkToUtf8Lossy(FieldText(m.name)));
  // If the text no longer fits kNameLimit bytes, the box is reset to the stored name under
  // refreshing_, so that this setText does not re-enter the handler.
  if (!GbkLengthValidator::Fits(text, kNameLimit)) {
    // Too long for the record (or not a GBK text): the stored name stays.
    refreshing_ = true;
    name_->setText(stored);
    refreshing_ = false;
    return;
  }
  // An unchanged text makes no edit, so nothing is marked modified.
  if (text == stored) return;
  std::string utf8 = text.toStdString();
  Edit([&](MemberRecord& r) { (void)SetFieldUtf8(r.name, utf8); });
}

// Kinds 0 to 2 select the horizontal angle and face 0, kind 3 selects angle 0 and face 2, and any
// later kind leaves both lists alone. The lists are set under refreshing_ so their own handlers
// store nothing, and the single edit below then stores the kind together with whatever angle and
// face are shown.
void MemberPanel::OnKindSelected(int index) {
  if (refreshing_ || index < 0) return;
  // Beams, columns and walls are tested horizontally on a side; slabs upward on the bottom.
  int angle = -1;
  int face = -1;
  if (index <= 2) {
    angle = kHorizontalAngle;
    face = 0;
  } else if (index == 3) {
    angle = 0;
    face = 2;
  }
  if (angle >= 0) {
    refreshing_ = true;
    angle_->setCurrentIndex(angle);
    face_->setCurrentIndex(face);
    refreshing_ = false;
  }
  const int chosenAngle = angle_->currentIndex();
  const int chosenFace = face_->currentIndex();
  const int area = app_.document().currentArea();
  const bool perAreaAngle = app_.settings().perAreaAngle != 0;
  const bool perAreaFace = app_.settings().perAreaSurface != 0;
  // Angle and face go to the current area's slot when that switch is on and the area is valid, and
  // otherwise to the member-wide fields; for example, with per-area on and area 0, kind 4 stores
  // the shown angle into areaAngle[0].
  Edit([&](MemberRecord& r) {
    r.kind = static_cast<uint8_t>(index);
    if (chosenAngle >= 0) {
      if (perAreaAngle && area >= 0 && area < kAreaSlots) {
        r.areaAngle[area] = static_cast<uint8_t>(chosenAngle);
      } else {
        r.angle = static_cast<uint8_t>(chosenAngle);
      }
    }
    if (chosenFace >= 0) {
      if (perAreaFace && area >= 0 && area < kAreaSlots) {
        r.areaSurface[area] = static_cast<uint8_t>(chosenFace);
      } else {
        r.surface = static_cast<uint8_t>(chosenFace);
      }
    }
  });
}

// True while the picker's popup window is visible; OnDateChanged uses it to hold back stores while
// the user pages through months.
bool MemberPanel::CalendarOpen(const QDateEdit* picker) const {
  QCalendarWidget* calendar = picker->calendarWidget();
  return calendar && calendar->window()->isVisible();
}

// On show, it records the date the calendar opened on and clears the choice mark. On hide, it
// posts the decision to a zero timer: a chosen day is stored, while a dismissal puts back the
// opened date under refreshing_, so nothing is stored.
void MemberPanel::OnCalendarShown(QDateEdit* picker, bool shown) {
  const bool test = picker == testDate_;
  CalendarOpening& opening = test ? testOpening_ : castOpening_;
  if (shown) {
    // A date not yet set is chosen from the current month (OptionalDate turns the page).
    opening = CalendarOpening{picker->date(), false};
    return;
  }
  // The day chosen reaches the calendar's signals after it has begun to close.
  QTimer::singleShot(0, this, [this, picker, test, &opening] {
    if (opening.chosen) {
      opening.chosen = false;
      StoreDate(test, picker->date());
    } else if (opening.opened.isValid() && picker->date() != opening.opened) {
      // Dismissed: the picker goes back to the date it showed, the record keeps its own.
      refreshing_ = true;
      picker->setDate(opening.opened);
      refreshing_ = false;
    }
  });
}

// Typed dates, which count only once complete, and stepped dates arrive here; changes made while a
// calendar is open are left to OnCalendarShown.
void MemberPanel::OnDateChanged(bool testDate, const QDate& date) {
  if (refreshing_ || CalendarOpen(testDate ? testDate_ : castDate_)) return;
  StoreDate(testDate, date);
}

// An unset or invalid date is never stored, so a picker showing no date leaves the record's date
// text as it was.
void MemberPanel::StoreDate(bool testDate, const QDate& date) {
  const MemberRecord* current = CurrentRecord();
  if (refreshing_ || !IsSet(date) || !current) return;
  const std::string text = DateField(date);
  const MemberRecord& m = *current;
  std::string_view stored = testDate ? FieldText(m.testDate) : FieldText(m.castDate);
  // Unchanged, or a test date carrying a time of day after the same date: kept as it is.
  if (stored == text) return;
  // For example, a stored test date made of the same formatted day followed by a time keeps its
  // time text when the picker shows that same day.
  if (testDate && stored.size() > text.size() && stored.substr(0, text.size()) == text) return;
  Edit([&](MemberRecord& r) {
    if (testDate) {
      SetFieldGbk(r.testDate, text);
    } else {
      SetFieldGbk(r.castDate, text);
    }
  });
}

void MemberPanel::OnGradeSelected(int index) {
  if (refreshing_ || index < 0) return;
  // The index is turned back into its grade text, which is what the record holds.
  Edit([&](MemberRecord& r) { SetFieldGbk(r.designGrade, DesignGradeText(index)); });
}

// Parses the box with FloorFromText and stores the value only if it differs; the box is then
// always rewritten with the parsed number, so text the parser reads differently is replaced by the
// value it became.
void MemberPanel::CommitFloor() {
  if (refreshing_) return;
  const MemberRecord* current = CurrentRecord();
  if (!current) return;
  const int8_t value = FloorFromText(floor_->text().toStdString());
  if (current->floor != value) {
    Edit([&](MemberRecord& r) { r.floor = value; });
  }
  refreshing_ = true;
  floor_->setText(QString::number(value));
  refreshing_ = false;
}

// Encodes the box's text into a copy of the record's fixed-width field first, so the comparison
// and the edit use exactly the bytes the record would hold. Text that cannot be encoded leaves
// that copy as it was, so no edit is made.
void MemberPanel::CommitInstrumentText(QLineEdit* edit) {
  if (refreshing_) return;
  const MemberRecord* current = CurrentRecord();
  if (!current) return;
  auto field = [edit, this](MemberRecord& r) -> std::pair<char*, std::size_t> {
    if (edit == instrumentModel_) return {r.instrumentModel, sizeof r.instrumentModel};
    if (edit == instrumentNo_) return {r.instrumentNo, sizeof r.instrumentNo};
    return {r.certificateNo, sizeof r.certificateNo};
  };
  // probe is a local copy; the real record changes only inside Edit.
  MemberRecord probe = *current;
  auto [bytes, width] = field(probe);
  const std::string before(bytes, width);
  auto gbk = Utf8ToGbk(edit->text().toStdString());
  if (gbk) SetFieldGbkRaw(bytes, width, *gbk);
  // All width bytes are compared, padding included, so only a real change reaches Edit and marks
  // the document modified.
  if (std::string(bytes, width) != before) {
    const std::string chosen(bytes, width);
    Edit([&](MemberRecord& r) {
      auto [target, size] = field(r);
      // All width bytes are copied, so the field's tail is replaced along with its text.
      std::copy(chosen.begin(), chosen.end(), target);
      (void)size;
    });
  }
  // Show what the record holds (cut to the field).
  refreshing_ = true;
  edit->setText(Utf8(GbkToUtf8Lossy(std::string_view(bytes, strnlen(bytes, width)))));
  refreshing_ = false;
}

void MemberPanel::OnCalibrationSelected(bool after, int index) {
  if (refreshing_ || index < 0) return;
  // The list index is the value stored for both calibration fields.
  Edit([&](MemberRecord& r) { (after ? r.calibAfter : r.calibBefore) = static_cast<uint8_t>(index); });
}

void MemberPanel::OnMoistureSelected(int index) {
  if (refreshing_ || index < 0) return;
  Edit([&](MemberRecord& r) { r.moisture = static_cast<uint8_t>(index); });
}

void MemberPanel::OnTextureSelected(int index) {
  if (refreshing_ || index < 0) return;
  Edit([&](MemberRecord& r) { r.texture = static_cast<uint8_t>(index); });
}

// Follows the session's per-area angle switch that RefreshMemberPanel copied from the member: with
// a valid current area, the area's slot changes; otherwise the member-wide angle does.
void MemberPanel::OnAngleSelected(int index) {
  if (refreshing_ || index < 0) return;
  const int area = app_.document().currentArea();
  const bool perArea = app_.settings().perAreaAngle != 0 && area >= 0 && area < kAreaSlots;
  Edit([&](MemberRecord& r) {
    if (perArea) {
      r.areaAngle[area] = static_cast<uint8_t>(index);
    } else {
      r.angle = static_cast<uint8_t>(index);
    }
  });
}

// Follows the same rule as the angle, using the surface switch and the areaSurface slots.
void MemberPanel::OnFaceSelected(int index) {
  if (refreshing_ || index < 0) return;
  const int area = app_.document().currentArea();
  const bool perArea = app_.settings().perAreaSurface != 0 && area >= 0 && area < kAreaSlots;
  Edit([&](MemberRecord& r) {
    if (perArea) {
      r.areaSurface[area] = static_cast<uint8_t>(index);
    } else {
      r.surface = static_cast<uint8_t>(index);
    }
  });
}

void MemberPanel::OnPumpedClicked() {
  if (refreshing_) return;
  // Flips the stored flag rather than reading the box, so each click toggles pumped between 0 and
  // 1.
  Edit([](MemberRecord& r) { r.pumped = r.pumped ? 0 : 1; });
}

void MemberPanel::OnStandardSelected(int index) {
  if (refreshing_ || index < 0) return;
  // The list index is stored directly as the standard number.
  Edit([&](MemberRecord& r) { r.standard = static_cast<int8_t>(index); });
}

void MemberPanel::OnConversionModeClicked(int mode) {
  if (refreshing_) return;
  // mode is the button id: 0 for 曲线 and 1 for 查表.
  Edit([&](MemberRecord& r) { r.tableLookup = static_cast<int8_t>(mode); });
}

// Updates the session switches and the member's own switch, then repaints, so the angle and face
// lists switch between the member-wide and per-area values.
void MemberPanel::OnPerAreaClicked(bool checked) {
  if (refreshing_) return;
  app_.settings().perAreaAngle = checked ? 1 : 0;
  app_.settings().perAreaSurface = 1;
  Edit([&](MemberRecord& r) { r.perAreaFaces = checked ? 1 : 0; });
  RefreshMemberPanel();
}

// The switch lives in the settings file, not the member: it is saved at once, a failed save is
// shown on the status line, and the change is announced either way.
void MemberPanel::OnShowCarbonationClicked(bool checked) {
  if (refreshing_) return;
  app_.settings().showCarbonation = checked ? 1 : 0;
  Status saved = SaveSettings(app_.dataDir() + std::string(kSettingsFileName), app_.settings());
  if (!saved) app_.ShowStatus("\r\n=>" + saved.error());
  // The grid rebuilds its columns for the current member.
  app_.NotifySettingsChanged();
}

void MemberPanel::OnMarkWeakestClicked(bool checked) {
  if (refreshing_) return;
  // This switch lives in the print configuration; the change is announced before the save, so a
  // failed save still leaves the list marked.
  app_.printConfig().markThreeWeakest = checked ? 1 : 0;
  // The member list marks the three weakest members again.
  app_.NotifySettingsChanged();
  Status saved = SavePrintConfig(app_.dataDir() + std::string(kPrintConfigFileName),
                                 app_.printConfig(), PrintConfigSaveMode::Create);
  if (!saved) app_.ShowStatus("\r\n=>" + saved.error());
}

bool MemberPanel::HandlesCommand(int id) const {
  // Lists the three commands this pane answers for.
  return id == cmd::kBatchEvaluate || id == cmd::kStrengthCorrection || id == cmd::kCalibration;
}

bool MemberPanel::IsCommandEnabled(int id) const {
  // Correction and calibration need a current member; batch evaluation needs at least one ticked
  // member, whether or not it is current. Any other id is disabled.
  if (id == cmd::kStrengthCorrection || id == cmd::kCalibration) return CurrentRecord() != nullptr;
  // 计算批构件 works for every project, opened or made in the window, once members are ticked.
  return id == cmd::kBatchEvaluate && !app_.TickedMembers().empty();
}

// Starts from the current member, or an empty one, and overlays what the controls show, so fields
// with no control keep the member's values. An unset date becomes an empty field, a list with no
// selection (-1) keeps the member's value, and instrument text that cannot be encoded keeps the
// stored field.
MemberRecord MemberPanel::PanelValues() const {
  const MemberRecord* current = CurrentRecord();
  MemberRecord m = current ? *current : MakeEmptyMember();
  SetFieldGbk(m.castDate, DateField(castDate_->date()));
  SetFieldGbk(m.testDate, DateField(testDate_->date()));
  if (grade_->currentIndex() >= 0) SetFieldGbk(m.designGrade, DesignGradeText(grade_->currentIndex()));
  m.floor = FloorFromText(floor_->text().toStdString());
  // field is a pointer into the local copy m, so SetFieldGbkRaw writes into m, not into the stored
  // record.
  for (auto [edit, field, width] : {std::tuple{instrumentModel_, m.instrumentModel, sizeof m.instrumentModel},
                                    std::tuple{instrumentNo_, m.instrumentNo, sizeof m.instrumentNo},
                                    std::tuple{certificateNo_, m.certificateNo, sizeof m.certificateNo}}) {
    if (auto gbk = Utf8ToGbk(edit->text().toStdString())) SetFieldGbkRaw(field, width, *gbk);
  }
  auto index = [](QComboBox* box, uint8_t fallback) {
    return box->currentIndex() < 0 ? fallback : static_cast<uint8_t>(box->currentIndex());
  };
  m.calibBefore = index(calibBefore_, m.calibBefore);
  m.calibAfter = index(calibAfter_, m.calibAfter);
  m.surface = index(face_, m.surface);
  m.moisture = index(moisture_, m.moisture);
  m.angle = index(angle_, m.angle);
  m.texture = index(texture_, m.texture);
  m.kind = index(kind_, m.kind);
  if (standard_->currentIndex() >= 0) m.standard = static_cast<int8_t>(standard_->currentIndex());
  return m;
}

void MemberPanel::OpenApplyToAll() {
  if (!CurrentRecord()) return;
  // Passes a snapshot of the controls rather than the stored record, so values shown but not yet
  // committed, such as typed floor text, are included.
  ApplyToAllDialog dialog(app_, PanelValues(), this);
  dialog.exec();
}

void MemberPanel::RunCommand(int id) {
  // Enablement is checked again, so a command sent while disabled does nothing.
  if (!IsCommandEnabled(id)) return;
  const int current = app_.document().currentMember();
  if (id == cmd::kStrengthCorrection) {
    StrengthCorrectionDialog dialog(app_, current, this);
    dialog.exec();
    return;
  }
  if (id == cmd::kCalibration) {
    // The command counts as an edit whether or not a value is changed.
    app_.document().SetModified(true);
    CalibrationDialog dialog(app_, current, this);
    dialog.exec();
    return;
  }
  if (id != cmd::kBatchEvaluate) return;
  // Batch evaluation is handed to other panes through the bus; afterwards the carbonation switch
  // is re-read from the settings with its signals blocked.
  emit PaneBus::Of(app_).batchEvaluateRequested();
  QSignalBlocker block(showCarbonation_);
  showCarbonation_->setChecked(app_.settings().showCarbonation != 0);
}

}  // namespace korvane
