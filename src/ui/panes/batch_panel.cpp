/*
 * Drives the batch evaluation panel for the ticked members. ComputeBatch fills values_ from
 * BatchStatistics. RefreshBatchPanel writes those values, the basis combo and the layout, then
 * calls InitBatchPanel, which recomputes the statistics for the correction, note, chart and
 * estimate. Basis 0 shows one estimated strength; the other bases show an upper and a lower limit
 * instead. refreshing_ is raised while the panel sets its own controls, so the checkbox and combo
 * handlers ignore those changes. Selections are kept in the application's settings.
 */
#include "ui/panes/batch_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "model/open_project.h"
#include "records/member_helpers.h"
#include "settings/settings_file.h"
#include "settings/settings_file_names.h"
#include "ui/panes/batch_notes.h"
#include "ui/panes/pane_bus.h"

namespace korvane {
namespace {

// Formats with printf rules, for example Fixed(23.456, 1) gives "23.5".
QString Fixed(double value, int decimals) { return QString::asprintf("%.*f", decimals, value); }

// Shown for a batch that is rejected; kNoEstimate is used when an area lies outside the range.
const QString kRejected = QStringLiteral("--");
// No estimate at all: an area lies outside the curve's range (the note says so).
const QString kNoEstimate = QStringLiteral("---");

}  // namespace

BatchPanel::BatchPanel(OpenProject& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("dlg134"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);

  // The number becomes the object name; a null number leaves the label unnamed.
  auto label = [this](const char* number, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    if (number) l->setObjectName(QString::fromLatin1(number));
    return l;
  };
  auto box = [this](const char* number) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(number));
    b->setReadOnly(true);
    return b;
  };
  auto combo = [this](const char* number, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(number));
    for (const char* item : items) c->addItem(QString::fromUtf8(item));
    return c;
  };

  mode_ = new QCheckBox(QStringLiteral("按批处理"), this);
  mode_->setObjectName(QStringLiteral("1328"));
  // The item order is the basis index stored in settings. Index 0 is the only basis that uses the
  // single estimate layout.
  basis_ = combo("1316", {"JGJ/T 23-2011", "GB/T 50344-2004", "GB/T 50784-2013"});
  // Item positions are the confidenceIndex and quantileIndex stored in settings.
  confidence_ = combo("1325", {"0.9", "0.85", "0.8"});
  quantile_ = combo("1327", {"0.5", "0.05"});
  minimum_ = box("1013");
  mean_ = box("1015");
  correction_ = box("1319");
  stdDev_ = box("1012");
  estimatedLabel_ = label("1103", "强度推定值");
  estimated_ = box("1321");
  upperLabel_ = label("1318", "强度推定上限值");
  upper_ = box("1322");
  lowerLabel_ = label("1323", "强度推定下限值");
  lower_ = box("1324");
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("batchNote"));

  grid->addWidget(mode_, 0, 0, 1, 2);
  grid->addWidget(label(nullptr, "推定依据"), 0, 2);
  grid->addWidget(basis_, 0, 3);
  grid->addWidget(label(nullptr, "置信度"), 0, 4);
  grid->addWidget(confidence_, 0, 5);
  grid->addWidget(label(nullptr, "分位值"), 0, 6);
  grid->addWidget(quantile_, 0, 7);
  grid->addWidget(label(nullptr, "强度最小值"), 1, 0);
  grid->addWidget(minimum_, 1, 1);
  grid->addWidget(label(nullptr, "强度平均值"), 1, 2);
  grid->addWidget(mean_, 1, 3);
  grid->addWidget(label(nullptr, "芯样修正值"), 1, 4);
  grid->addWidget(correction_, 1, 5);
  grid->addWidget(label(nullptr, "强度标准差"), 2, 0);
  grid->addWidget(stdDev_, 2, 1);
  // The upper limit takes the place of the estimated strength.
  grid->addWidget(estimatedLabel_, 2, 2);
  grid->addWidget(estimated_, 2, 3);
  // These share the cells of the estimate pair; LayOut shows only one pair at a time.
  grid->addWidget(upperLabel_, 2, 2);
  grid->addWidget(upper_, 2, 3);
  grid->addWidget(lowerLabel_, 2, 4);
  grid->addWidget(lower_, 2, 5);
  grid->addWidget(note_, 3, 0, 1, 9);
  // How much the batch holds, kept up to date as ticks and members change.
  tickCount_ = new QLabel(this);
  tickCount_->setObjectName("1471");
  grid->addWidget(tickCount_, 1, 6, 1, 3);
  grid->setColumnStretch(8, 1);
  grid->setRowStretch(4, 1);

  setFocusProxy(mode_);
  connect(mode_, &QCheckBox::clicked, this, &BatchPanel::OnBatchModeClicked);
  connect(basis_, &QComboBox::currentIndexChanged, this, &BatchPanel::OnBasisSelected);
  connect(confidence_, &QComboBox::currentIndexChanged, this, &BatchPanel::OnConfidenceSelected);
  connect(quantile_, &QComboBox::currentIndexChanged, this, &BatchPanel::OnQuantileSelected);
  // PaneBus::Of creates the bus if no pane has asked for it yet.
  connect(&PaneBus::Of(app_), &PaneBus::batchEvaluateRequested, this, &BatchPanel::RunBatchCommand);
  connect(&app_, &OpenProject::documentReplaced, this, &BatchPanel::Clear);
  connect(&app_, &OpenProject::ticksChanged, this, &BatchPanel::ShowTickCount);
  connect(&app_, &OpenProject::documentReset, this, &BatchPanel::ShowTickCount);
  connect(&app_, &OpenProject::membersAdded, this, [this] { ShowTickCount(); });
  connect(&app_, &OpenProject::membersRemoved, this, [this] { ShowTickCount(); });
  connect(&app_, &OpenProject::memberChanged, this, [this](int index) {
    // Only a change to a ticked member can change the counts.
    if (app_.IsTicked(index)) ShowTickCount();
  });
  ShowTickCount();

  // First display.
  if (batchMode_) ComputeBatch();
  RefreshBatchPanel();
}

// Adds up the area counts of the ticked members; for example, two members with 5 and 7 areas give
// a count of 2 and 12.
void BatchPanel::ShowTickCount() {
  const std::vector<int> ticked = app_.TickedMembers();
  int areas = 0;
  for (int i : ticked) areas += AreaCount(app_.document().members().ElementAt(i));
  tickCount_->setText(QStringLiteral("已选构件 %1 个，测区 %2 个").arg(ticked.size()).arg(areas));
}

BatchSettings BatchPanel::Settings(int basis) const {
  const SettingsRecord& s = app_.settings();
  // Takes the basis from the caller, and the confidence and quantile from settings.
  return BatchSettings{basis, s.confidenceIndex, s.quantileIndex};
}

std::optional<BatchStatisticsResult> BatchPanel::Statistics() const {
  // With no file open, or nothing ticked, there are no statistics, and callers leave the shown
  // values as they are.
  if (!app_.fileOpened()) return std::nullopt;
  std::vector<int> ticked = app_.TickedMembers();
  if (ticked.empty()) return std::nullopt;
  const MemberList& members = app_.document().members();
  std::span<const MemberRecord> all(members.data(), static_cast<std::size_t>(members.GetSize()));
  return BatchStatistics(all, ticked);
}

bool BatchPanel::ComputeBatch() {
  auto stats = Statistics();
  // On failure values_ keeps its previous numbers. The upper and lower limits are never set here.
  if (!stats) return false;
  values_.minimum = stats->minimum;
  values_.mean = stats->mean;
  values_.stdDev = stats->stdDev;
  values_.estimated = stats->estimated;
  values_.correction = stats->correction;
  values_.outOfRange = stats->OutOfRange();
  values_.minimumText = BatchMinimumText(*stats);
  return true;
}

void BatchPanel::RefreshBatchPanel() {
  refreshing_ = true;
  mode_->setChecked(batchMode_);
  const QString undefined = QStringLiteral("---");
  // The minimum as the batch's text gives it: "<10.0" for an area below the range.
  minimum_->setText(values_.minimumText.empty() ? Fixed(values_.minimum, 1)
                                                 : QString::fromStdString(values_.minimumText));
  // The mean and deviation show "---" when an area is out of range; the correction is shown either
  // way.
  mean_->setText(values_.outOfRange ? undefined : Fixed(values_.mean, 1));
  stdDev_->setText(values_.outOfRange ? undefined : Fixed(values_.stdDev, 2));
  correction_->setText(Fixed(values_.correction, 2));
  // A stored basis above 2 is shown as 0.
  const int basis = app_.settings().basisIndex <= 2 ? app_.settings().basisIndex : 0;
  basis_->setCurrentIndex(basis);
  LayOut(basis, true);
  // refreshing_ is lowered before InitBatchPanel, whose texts are written last and so win over
  // those above.
  refreshing_ = false;
  InitBatchPanel(basis);
}

void BatchPanel::LayOut(int basis, bool selectIndices) {
  const bool interval = basis != 0;
  if (interval && selectIndices) {
    const bool was = refreshing_;
    refreshing_ = true;
    // An index outside the combo's items gives -1, which leaves no item selected.
    confidence_->setCurrentIndex(app_.settings().confidenceIndex <= 2 ? app_.settings().confidenceIndex : -1);
    quantile_->setCurrentIndex(app_.settings().quantileIndex <= 1 ? app_.settings().quantileIndex : -1);
    // The previous flag is restored rather than cleared, because RefreshBatchPanel calls this with
    // refreshing_ already raised.
    refreshing_ = was;
  }
  upperLabel_->setVisible(interval);
  lowerLabel_->setVisible(interval);
  upper_->setVisible(interval);
  lower_->setVisible(interval);
  estimatedLabel_->setVisible(!interval);
  estimated_->setVisible(!interval);
  confidence_->setEnabled(interval);
  quantile_->setEnabled(interval);
}

void BatchPanel::Clear() {
  batchMode_ = false;
  values_ = Values{};
  note_->clear();
  // Any results InitBatchPanel writes during this refresh are overwritten by the zeros that
  // follow.
  RefreshBatchPanel();
  // The old batch's results go too, also those RefreshBatchPanel does not rewrite.
  estimated_->setText(Fixed(0.0, 1));
  upper_->setText(Fixed(0.0, 1));
  lower_->setText(Fixed(0.0, 1));
}

void BatchPanel::ShowNote(const BatchStatisticsResult* tested, int basis) {
  std::string note;
  if (tested) note = BatchRejectionReason(*tested, Settings(basis));
  // A rejection reason takes the note's place; the mix warning is shown only when there is none.
  if (note.empty()) {
    const MemberList& members = app_.document().members();
    std::span<const MemberRecord> all(members.data(), static_cast<std::size_t>(members.GetSize()));
    note = BatchMixWarning(all, app_.TickedMembers());
  }
  note_->setText(QString::fromStdString(note));
}

void BatchPanel::ShowChart(int basis) {
  std::vector<int> ticked = app_.TickedMembers();
  // With batch mode off, no file open or nothing ticked, the chart data is emptied and listeners
  // are told through batchChartCleared.
  if (!batchMode_ || !app_.fileOpened() || ticked.empty()) {
    chartData_ = {};
    emit batchChartCleared();
    return;
  }
  const MemberList& members = app_.document().members();
  std::span<const MemberRecord> all(members.data(), static_cast<std::size_t>(members.GetSize()));
  chartData_ = BatchChartNumbers(all, ticked, Settings(basis));
  emit batchCharted();
}

void BatchPanel::InitBatchPanel(int basis) {
  ShowChart(basis);
  auto stats = Statistics();
  // Without statistics, the boxes keep what they showed before.
  if (!stats) return;
  correction_->setText(Fixed(stats->correction, 2));
  if (basis == 0) {
    // The rejection test uses the mean and deviation of the last ComputeBatch.
    BatchStatisticsResult tested = *stats;
    tested.mean = values_.mean;
    tested.stdDev = values_.stdDev;
    ShowNote(&tested, 0);
    BatchEstimateResult result = BatchEstimate(tested, Settings(0));
    // The shown value comes from the fresh statistics, not from the estimate result: the result
    // only decides between "---", "--" and the number.
    if (result.estimated.state == BatchValue::State::OutOfRange) {
      estimated_->setText(kNoEstimate);
    } else if (result.estimated.state == BatchValue::State::Rejected) {
      estimated_->setText(kRejected);
    } else {
      values_.estimated = stats->estimated;
      estimated_->setText(Fixed(values_.estimated, 1));
    }
    return;
  }
  ShowNote(&*stats, basis);
  BatchEstimateResult result = BatchEstimate(*stats, Settings(basis));
  // If either limit is missing, both boxes show the same marker, chosen by the upper limit's
  // state: "---" when it is out of range and "--" otherwise.
  if (!result.upper.computed() || !result.lower.computed()) {
    const bool none = result.upper.state == BatchValue::State::OutOfRange;
    upper_->setText(none ? kNoEstimate : kRejected);
    lower_->setText(none ? kNoEstimate : kRejected);
    return;
  }
  values_.upper = result.upper.value;
  values_.lower = result.lower.value;
  upper_->setText(Fixed(values_.upper, 1));
  lower_->setText(Fixed(values_.lower, 1));
}

void BatchPanel::RunBatchCommand() {
  // Reached through the bus's batchEvaluateRequested signal, and turns batch mode on before
  // computing.
  batchMode_ = true;
  ComputeBatch();
  RefreshBatchPanel();
}

void BatchPanel::OnBatchModeClicked(bool checked) {
  if (refreshing_) return;
  batchMode_ = checked;
  // Unticking the box clears only the chart; the boxes keep their last values.
  if (!checked) {
    chartData_ = {};
    emit batchChartCleared();
    return;
  }
  // Ticking the box shows what 计算批构件 shows: the same formats and the same rejection test
  // (raw values such as 0.9000000000000002, or an estimate for a rejected batch, are not
  // something to read off a form).
  ComputeBatch();
  RefreshBatchPanel();
}

void BatchPanel::OnBasisSelected(int index) {
  // An index of -1 from an emptied combo is ignored.
  if (refreshing_ || index < 0) return;
  batchMode_ = true;
  {
    const bool was = refreshing_;
    refreshing_ = true;
    // The box is ticked with refreshing_ raised, so OnBatchModeClicked does not run a second
    // computation.
    mode_->setChecked(true);
    refreshing_ = was;
  }
  app_.settings().basisIndex = static_cast<uint8_t>(index);
  LayOut(index, true);
  InitBatchPanel(index);
  Status saved = SaveSettings(app_.dataDir() + std::string(kSettingsFileName), app_.settings());
  // When saving fails, the error is shown in the status line and the new basis stays in memory.
  if (!saved) app_.ShowStatus("\r\n=>" + saved.error());
}

void BatchPanel::OnConfidenceSelected(int index) {
  if (refreshing_ || index < 0) return;
  // Confidence and quantile are changed in memory only; they are not written to the settings file
  // here.
  app_.settings().confidenceIndex = static_cast<uint8_t>(index);
  InitBatchPanel(app_.settings().basisIndex);
}

void BatchPanel::OnQuantileSelected(int index) {
  if (refreshing_ || index < 0) return;
  app_.settings().quantileIndex = static_cast<uint8_t>(index);
  InitBatchPanel(app_.settings().basisIndex);
}

}  // namespace korvane
