/*
 * Runs the project checks on a chosen set of members and lists each finding with its severity
 * icon, member, rule and message. The set comes from CheckedMembers: a list fixed by SetScope,
 * else the ticked members, else every member. Refresh does the whole run, and OpenProject's change
 * signals call it again while the dialog is visible. Each row keeps the position of its finding in
 * findings_, so that OnActivated can find the finding again and emit findingActivated for it.
 */
#include "ui/dialogs/findings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <tuple>

#include "check/project_check.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "report/report_input.h"
#include "ui/common/member_rules_info.h"

namespace korvane {
namespace {

// Column positions in the tree; the severity column also holds the row's finding position under
// kFindingRole.
enum Column { kSeverity, kMember, kRule, kMessage };
constexpr int kFindingRole = Qt::UserRole;

// Maps each severity to a standard message-box icon from the current style; any other value gets
// an empty icon.
QIcon SeverityIcon(Severity s) {
  QStyle* style = QApplication::style();
  switch (s) {
    case Severity::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case Severity::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case Severity::Notice: return style->standardIcon(QStyle::SP_MessageBoxInformation);
  }
  return {};
}

QString Utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

// Builds the list, the batch box, the summary and the close button. It wires the refresh signals
// and fills the list once, so the dialog is never empty when first shown.
FindingsDialog::FindingsDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  setObjectName(QStringLiteral("dlg171"));
  setWindowTitle(QStringLiteral("检查"));
  resize(720, 420);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("2401"));
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({QStringLiteral("严重程度"), QStringLiteral("构件"), QStringLiteral("规则"),
                          QStringLiteral("说明")});
  list_->header()->setStretchLastSection(true);
  list_->setColumnWidth(kSeverity, 90);
  list_->setColumnWidth(kMember, 130);
  list_->setColumnWidth(kRule, 150);
  batch_ = new QCheckBox(QStringLiteral("按检测批检查"), this);
  batch_->setObjectName(QStringLiteral("2402"));
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("2403"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
  buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("2404"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_);
  layout->addWidget(batch_);
  layout->addWidget(summary_);
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Double-click or Enter on a row is turned into findingActivated by OnActivated.
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { OnActivated(item); });
  // Toggling the batch box changes request.batch, so the checks run again at once.
  connect(batch_, &QCheckBox::toggled, this, &FindingsDialog::Refresh);
  // The list follows every change of what it checks. A list of members given for a print
  // no longer names the same members once members went or the list was replaced.
  // A closed list is filled again when it is opened (SetScope), not on every edit.
  auto refresh = [this] {
    if (isVisible()) Refresh();
  };
  auto followTicks = [this] {
    // Dropping the fixed list makes CheckedMembers fall back to the ticked members.
    fixedMembers_.clear();
    if (isVisible()) Refresh();
  };
  connect(&app_, &OpenProject::documentReset, this, followTicks);
  connect(&app_, &OpenProject::membersRemoved, this, followTicks);
  connect(&app_, &OpenProject::membersAdded, this, refresh);
  connect(&app_, &OpenProject::memberChanged, this, refresh);
  connect(&app_, &OpenProject::projectChanged, this, refresh);
  connect(&app_, &OpenProject::ticksChanged, this, refresh);
  connect(&app_, &OpenProject::settingsChanged, this, refresh);
  Refresh();
}

// The box is set with its signals blocked, so its toggled signal does not start a second run; the
// single Refresh at the end covers both scope and batch.
void FindingsDialog::SetScope(std::vector<int> members, std::optional<int> reportFormat, bool batch) {
  fixedMembers_ = std::move(members);
  reportFormat_ = reportFormat;
  {
    QSignalBlocker quiet(batch_);
    batch_->setChecked(batch);
  }
  Refresh();
}

// Example: with no fixed list, nothing ticked and three members, the result is {0, 1, 2}; an empty
// project gives an empty list.
std::vector<int> FindingsDialog::CheckedMembers() const {
  if (!fixedMembers_.empty()) return fixedMembers_;
  std::vector<int> members = app_.TickedMembers();
  if (members.empty()) {
    for (int i = 0; i < app_.document().members().GetSize(); ++i) members.push_back(i);
  }
  return members;
}

void FindingsDialog::Refresh() {
  const MemberList& members = app_.document().members();
  // Each standard's range is loaded once per run, as the report does.
  std::map<std::tuple<int, int, int>, StrengthRange> ranges;
  CheckRequest request;
  request.members = &members;
  request.project = &app_.document().project();
  request.chosen = CheckedMembers();
  request.reportFormat = reportFormat_;
  request.batch = batch_->isChecked();
  request.today = TodayLocal();
  request.calc = &app_.calc();
  request.range = [&](int i) {
    const MemberRecord& m = members.ElementAt(i);
    auto key = std::make_tuple(static_cast<int>(m.standard), static_cast<int>(m.pumped), static_cast<int>(m.surface));
    auto it = ranges.find(key);
    if (it == ranges.end()) {
      MemberRulesInfo info = LoadMemberRulesInfo(m, app_.calc());
      it = ranges.emplace(key, StrengthRange{info.strengthLow, info.strengthHigh}).first;
    }
    return it->second;
  };
  // The findings_ vector and the list are replaced together, so each row's stored position always
  // indexes the current findings_.
  findings_ = CheckProject(request);

  list_->clear();
  QList<QTreeWidgetItem*> items;
  for (std::size_t k = 0; k < findings_.size(); ++k) {
    const Finding& f = findings_[k];
    auto* item = new QTreeWidgetItem;
    item->setIcon(kSeverity, SeverityIcon(f.severity));
    item->setText(kSeverity, Utf8(SeverityText(f.severity)));
    // A finding without a member is labelled 检测批 when it comes from the batch rule and 工程
    // otherwise.
    item->setText(kMember, f.member ? QString::fromStdString(FieldUtf8(members.ElementAt(*f.member).name))
                                    : (f.rule == rule::kBatch ? QStringLiteral("检测批") : QStringLiteral("工程")));
    item->setText(kRule, Utf8(RuleName(f.rule)));
    item->setText(kMessage, QString::fromStdString(f.message));
    item->setToolTip(kMessage, item->text(kMessage));
    item->setData(kSeverity, kFindingRole, static_cast<int>(k));
    items.append(item);
  }
  list_->addTopLevelItems(items);
  const int problems = ProblemCount(findings_);
  // Every finding that ProblemCount does not count is reported as a notice. Example: 5 findings
  // with 2 problems on 8 members reads 检查了8个构件：2个问题，3条提示。
  summary_->setText(findings_.empty()
                        ? QStringLiteral("检查了%1个构件，没有发现问题。").arg(request.chosen.size())
                        : QStringLiteral("检查了%1个构件：%2个问题，%3条提示。")
                              .arg(request.chosen.size())
                              .arg(problems)
                              .arg(static_cast<int>(findings_.size()) - problems));
}

// Ignores a missing item or a stored position outside findings_. A finding with no member is
// emitted with member -1 and its field.
void FindingsDialog::OnActivated(QTreeWidgetItem* item) {
  if (!item) return;
  const int k = item->data(kSeverity, kFindingRole).toInt();
  if (k < 0 || k >= static_cast<int>(findings_.size())) return;
  const Finding& f = findings_[static_cast<std::size_t>(k)];
  emit findingActivated(f.member ? *f.member : -1, f.field);
}

}  // namespace korvane
