#pragma once
// 验证报告 (dialog 173): the signed codes of a picture or a PDF file, or a pasted statement,
// checked with the lab's public key (this installation's own unless another is given) and
// compared with the open project: its lab, report number and project name, and its members.

#include <QDialog>
#include <string>
#include <vector>

#include "sign/code_sources.h"

class QLineEdit;
class QPlainTextEdit;

namespace korvane {

class Document;
class UiPort;

class VerifyReportDialog : public QDialog {
  Q_OBJECT

 public:
  VerifyReportDialog(std::string dataDir, const Document& project, UiPort& ui, QWidget* parent = nullptr);

  // Checks the codes and shows the result; true when every one verified (and matched).
  bool VerifyCodes(const std::vector<FoundCode>& codes);
  bool VerifyFile(const std::string& path);
  QString resultText() const;

 private:
  void OpenFile();
  void VerifyPasted();

  std::string dataDir_;
  const Document& project_;
  UiPort& ui_;
  QLineEdit* key_;
  QPlainTextEdit* pasted_;
  QPlainTextEdit* result_;
};

}  // namespace korvane
