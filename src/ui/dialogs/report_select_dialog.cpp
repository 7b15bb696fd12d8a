/*
 * Builds the report-format chooser: a combo with every catalogue format, a list that says for the
 * members to report whether each format can be made and why not, and then the question for the
 * output file. The combo and the list follow each other. Picking a list row sets the combo index,
 * and the combo's change handler calls ShowFit, which moves the list only when its current row
 * differs. reasons_ is filled once, by FillFits in the constructor, one entry per format in
 * catalogue order, so a format index, a list row and a reasons_ entry line up. Each combo change
 * is stored at once, before 确定 is pressed.
 */
#include "ui/dialogs/report_select_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "document/save_file_choice.h"
#include "document/suggested_file_names.h"
#include "model/open_project.h"
#include "records/gbk_text.h"
#include "report/report_catalogue.h"
#include "report/report_checks.h"
#include "report/report_selection_file.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

ReportSelectDialog::ReportSelectDialog(OpenProject& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 136, QStringLiteral("生成报告"));
  auto* label = new QLabel(QStringLiteral("格式"), this);
  combo_ = NumberedCombo(1070, this);
  combo_->setMinimumWidth(200);
  for (int i = 0; i < kReportFormatCount; ++i) combo_->addItem(Utf8(FindReportFormat(i)->displayName));
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);

  // Which formats the members to report allow, and why the others do not.
  fitNote_ = new QLabel(this);
  fitNote_->setObjectName("formatFitNote");
  fitNote_->setWordWrap(true);
  fits_ = new QTreeWidget(this);
  fits_->setObjectName("formatFits");
  fits_->setRootIsDecorated(false);
  fits_->setHeaderLabels({QStringLiteral("格式"), QStringLiteral("所选构件能否生成")});
  fits_->setMinimumSize(520, 260);
  FillFits();

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(combo_, 1);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(fitNote_);
  layout->addWidget(fits_, 1);
  layout->addLayout(buttons);

  // The remembered choice; an index outside the catalogue leaves the box without a selection.
  int remembered = ReadReportSelection(app_.dataDir());
  app_.settings().reportFormat = static_cast<uint8_t>(remembered);
  selected_ = remembered;
  SelectEntry(combo_, remembered);

  // Connected only after the remembered entry is selected, so that setting it at open does not
  // pass through OnSelectionChanged and write the selection file back.
  connect(combo_, &QComboBox::currentIndexChanged, this, &ReportSelectDialog::OnSelectionChanged);
  connect(fits_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // A row's top-level index is its format index, because FillFits adds exactly one row per
    // format in catalogue order.
    if (item) combo_->setCurrentIndex(fits_->indexOfTopLevelItem(item));
  });
  // Called directly because the change signal was not yet connected when the remembered entry was
  // set; an index with no entry clears the note.
  ShowFit(remembered);
  connect(ok, &QPushButton::clicked, this, &ReportSelectDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportSelectDialog::FillFits() {
  const MemberList& members = app_.document().members();
  // One flag per member, 1 when ticked; ReportMembers combines these with the current member to
  // give the indexes of the members to report.
  std::vector<char> ticked(static_cast<std::size_t>(members.GetSize()), 0);
  for (int i = 0; i < members.GetSize(); ++i) ticked[static_cast<std::size_t>(i)] = app_.IsTicked(i) ? 1 : 0;
  std::vector<int> reported = ReportMembers(ticked, app_.document().currentMember());
  reasons_.clear();
  for (int i = 0; i < kReportFormatCount; ++i) {
    // An empty reason means the format can be made; reasons_ keeps it so that ShowFit can show it
    // without checking again.
    std::string reason = FormatFitReason(CheckFormatFit(i, members, ticked, reported));
    reasons_.push_back(reason);
    auto* item = new QTreeWidgetItem(fits_);
    item->setText(0, Utf8(FindReportFormat(i)->displayName));
    item->setText(1, reason.empty() ? QStringLiteral("可以生成") : QStringLiteral("不能生成：") + Utf8(reason));
    // A format that cannot be made is greyed with the palette's disabled text brush but stays
    // selectable.
    if (!reason.empty()) item->setForeground(1, fits_->palette().brush(QPalette::Disabled, QPalette::Text));
  }
  fits_->resizeColumnToContents(0);
}

void ReportSelectDialog::ShowFit(int index) {
  // Covers -1, which the combo gives when nothing is selected, as well as any index past the
  // catalogue.
  if (index < 0 || index >= static_cast<int>(reasons_.size())) {
    fitNote_->clear();
    return;
  }
  const std::string& reason = reasons_[static_cast<std::size_t>(index)];
  fitNote_->setText(reason.empty() ? QStringLiteral("所选构件可以生成此格式。")
                                   : QStringLiteral("所选构件不能生成此格式：") + Utf8(reason));
  // Guarded so that the list's own change handler, which sets the combo, does not set the same
  // item again.
  if (QTreeWidgetItem* item = fits_->topLevelItem(index); item && fits_->currentItem() != item) {
    fits_->setCurrentItem(item);
  }
}

void ReportSelectDialog::OnSelectionChanged(int index) {
  ShowFit(index);
  selected_ = index;
  app_.settings().reportFormat = static_cast<uint8_t>(index);
  // A folder that cannot be written only loses the remembered choice.
  (void)WriteReportSelection(app_.dataDir(), index);
}

void ReportSelectDialog::Confirm() {
  selected_ = combo_->currentIndex();
  const ReportFormat* format = FindReportFormat(selected_);
  // When FindReportFormat gives no format for the index, the dialog closes as cancelled.
  if (!format) {
    reject();
    return;
  }
  std::string extension(ReportExtension(*format));
  FileDialogOptions options;
  options.defaultExtension = extension;
  options.filterName = "报告文件";
  // For example, an extension of docx gives the pattern "*.docx".
  options.pattern = "*." + extension;
  // Offered beside the project, named after it and the format.
  options.initialPath = SuggestedReportPath(app_.document().currentPath(),
                                            FieldUtf8(app_.document().project().projectName),
                                            format->displayName, extension, {});
  // The question is about the file that will be written, extension and all.
  auto path = ChooseSaveTarget(app_.ui(), options, {},
                               [&](const std::string& chosen) { return WithReportExtension(chosen, extension); });
  // Cancelling the file question cancels the whole dialog; selected_ still holds the format that
  // was chosen.
  if (!path) {
    reject();
    return;
  }
  outputPath_ = *path;
  accept();
}

}  // namespace korvane
