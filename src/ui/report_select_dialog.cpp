/*
 * Runs the report-format dialog, whose combo is filled from the report catalogue and opens on the
 * choice remembered in the data folder. Each change of selection is copied at once into selected_,
 * the settings record and the remembered-choice file. Confirm then asks for the output file with a
 * save dialog, offering a path beside the project. It accepts the dialog only when both a known
 * format and a file were chosen; every other outcome rejects it.
 */
#include "ui/report_select_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/application.h"
#include "document/save_file_choice.h"
#include "document/suggested_file_names.h"
#include "records/gbk_text.h"
#include "report/report_catalogue.h"
#include "report/report_selection_file.h"
#include "ui/dialog_controls.h"

namespace korvane {

ReportSelectDialog::ReportSelectDialog(Application& app, QWidget* parent) : QDialog(parent), app_(app) {
  NameDialog(this, 136, QStringLiteral("生成报告"));
  auto* label = new QLabel(QStringLiteral("格式"), this);
  combo_ = NumberedCombo(1070, this);
  combo_->setMinimumWidth(200);
  for (int i = 0; i < kReportFormatCount; ++i) combo_->addItem(Utf8(FindReportFormat(i)->displayName));
  auto* ok = NumberedButton(1, QStringLiteral("确定"), this);
  ok->setDefault(true);
  auto* cancel = NumberedButton(2, QStringLiteral("取消"), this);

  auto* row = new QHBoxLayout;
  row->addWidget(label);
  row->addWidget(combo_, 1);
  auto* buttons = ButtonRow({ok, cancel});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addLayout(buttons);

  // The remembered choice; an index outside the catalogue leaves the box without a selection.
  int remembered = ReadReportSelection(app_.dataDir());
  // The settings record takes the remembered index at opening, so it matches the file even if the
  // user never changes the box.
  app_.settings().reportFormat = static_cast<uint8_t>(remembered);
  selected_ = remembered;
  SelectEntry(combo_, remembered);

  // Connected only after the initial selection, so setting the remembered entry above does not
  // call OnSelectionChanged and rewrite the file.
  connect(combo_, &QComboBox::currentIndexChanged, this, &ReportSelectDialog::OnSelectionChanged);
  connect(ok, &QPushButton::clicked, this, &ReportSelectDialog::Confirm);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ReportSelectDialog::OnSelectionChanged(int index) {
  selected_ = index;
  app_.settings().reportFormat = static_cast<uint8_t>(index);
  // A folder that cannot be written only loses the remembered choice.
  (void)WriteReportSelection(app_.dataDir(), index);
}

void ReportSelectDialog::Confirm() {
  // Reads the box again instead of trusting selected_, so the dialog acts on what is shown when 确定
  // is pressed.
  selected_ = combo_->currentIndex();
  const ReportFormat* format = FindReportFormat(selected_);
  // No catalogue entry for the index, for example with nothing selected, means there is no
  // extension to offer, so the dialog closes as cancelled.
  if (!format) {
    reject();
    return;
  }
  std::string extension(ReportExtension(*format));
  FileDialogOptions options;
  options.defaultExtension = extension;
  options.filterName = "报告文件";
  options.pattern = "*." + extension;
  // Offered beside the project, named after it and the format.
  options.initialPath = SuggestedReportPath(app_.document().currentPath(),
                                            FieldUtf8(app_.document().project().projectName),
                                            format->displayName, extension, {});
  // An empty result means the save dialog was cancelled; the report dialog is then cancelled too.
  auto path = ChooseSaveTarget(app_.ui(), options);
  if (!path) {
    reject();
    return;
  }
  // outputPath_ is assigned only here, so after any rejection it keeps its previous value, empty
  // on a fresh dialog.
  outputPath_ = WithReportExtension(*path, extension);
  accept();
}

}  // namespace korvane
