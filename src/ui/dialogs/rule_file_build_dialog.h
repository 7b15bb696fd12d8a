#pragma once
// 生成规程文件: a rule file for one standard from curve coefficients (the conversion table is
// generated) or from CSV tables; angle and surface tables from CSV or, by default, those of
// the national rule file in use. Written to the user's Info/ folder through the safe save.

#include <QDialog>

#include "calc/calc_context.h"
#include "calc/rule_file_import.h"
#include "document/ui_port.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace korvane {

// Asks whether a rule file that differs from the one in use under the same name replaces it.
bool AskToReplaceRuleFile(UiPort& ui, const ImportItem& item);

class RuleFileBuildDialog : public QDialog {
  Q_OBJECT

 public:
  // fileName: the rule file to write ("Info/专用规程.CALC"), preselected. ui: where the
  // dialog asks for CSV files and whether to replace a file.
  RuleFileBuildDialog(const CalcContext& ctx, UiPort& ui, const QString& fileName,
                      QWidget* parent = nullptr);

  // Builds and writes the file; false with the reason shown in the dialog.
  bool Build();
  QString resultText() const { return result_; }

 private:
  CalcContext ctx_;
  UiPort& ui_;
  QComboBox* file_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLineEdit* curve_[3] = {};
  QSpinBox* decimals_ = nullptr;
  QLineEdit* rebound_ = nullptr;
  QLineEdit* depths_ = nullptr;
  QLineEdit* conversionCsv_ = nullptr;
  QLineEdit* angleCsv_ = nullptr;
  QLineEdit* surfaceCsv_ = nullptr;
  QLabel* error_ = nullptr;
  QString result_;
};

}  // namespace korvane
