/*
 * Verifies signed statement codes, found in a picture or PDF file or pasted as text, and writes a
 * per-code report into the read-only result box. Both sources end in VerifyCodes. The public key
 * comes from the key box or, when that is blank, from the data folder. When the open project has
 * members, each verified statement is also compared with the project.
 */
#include "ui/dialogs/verify_report_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <span>

#include "document/document.h"
#include "document/ui_port.h"
#include "qtprint/gray_image_file.h"
#include "records/escaped_text.h"
#include "records/member_list.h"
#include "sign/signing_key.h"
#include "sign/statement_match.h"
#include "sign/statement_text.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

VerifyReportDialog::VerifyReportDialog(std::string dataDir, const Document& project, UiPort& ui, QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir)), project_(project), ui_(ui) {
  NameDialog(this, 173, QStringLiteral("验证报告"));
  auto* open = NumberedButton(2606, QStringLiteral("打开图片或PDF..."), this);
  pasted_ = new QPlainTextEdit(this);
  pasted_->setObjectName("2607");
  pasted_->setPlaceholderText(QStringLiteral("或把扫描得到的声明文字粘贴在这里"));
  auto* verifyText = NumberedButton(2608, QStringLiteral("验证文字"), this);
  result_ = new QPlainTextEdit(this);
  result_->setObjectName("2609");
  result_->setReadOnly(true);
  result_->setMinimumSize(560, 240);
  key_ = NumberedEdit(2610, this);
  key_->setPlaceholderText(QStringLiteral("空：本机的公钥"));
  auto* close = NumberedButton(1, QStringLiteral("关闭"), this);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("检测单位公钥:"), this), 0, 0);
  layout->addWidget(key_, 0, 1, 1, 2);
  layout->addWidget(open, 1, 0);
  layout->addWidget(pasted_, 2, 0, 1, 3);
  layout->addWidget(verifyText, 3, 0);
  layout->addWidget(new QLabel(QStringLiteral("结果:"), this), 4, 0);
  layout->addWidget(result_, 5, 0, 1, 3);
  layout->addLayout(ButtonRow({close}), 6, 0, 1, 3);

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(open, &QPushButton::clicked, this, &VerifyReportDialog::OpenFile);
  connect(verifyText, &QPushButton::clicked, this, &VerifyReportDialog::VerifyPasted);
}

QString VerifyReportDialog::resultText() const { return result_->toPlainText(); }

bool VerifyReportDialog::VerifyCodes(const std::vector<FoundCode>& codes) {
  // A box holding only whitespace counts as blank and loads the installation's key.
  auto pub = key_->text().trimmed().isEmpty() ? LoadPublicKey(dataDir_) : ParsePublicKey(key_->text().toStdString());
  // The key is checked before the codes, so a bad key is reported even when no code was found.
  if (!pub) {
    result_->setPlainText(Utf8("无法验证：" + pub.error()));
    return false;
  }
  if (codes.empty()) {
    result_->setPlainText(QStringLiteral("没有找到二维码。"));
    return false;
  }
  const MemberList& list = project_.members();
  // A view over the member list's own storage, not a copy; it stays valid only while the project
  // is left unchanged.
  std::span<const MemberRecord> members(list.data(), static_cast<std::size_t>(list.GetSize()));
  std::string text;
  int failures = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    Verification v = VerifyStatement(codes[i].text, *pub);
    // The open project is the one compared, when it has members.
    std::optional<ProjectComparison> comparison;
    // Compared only when the signature verifies and the project has members; otherwise
    // VerificationText gets a null comparison.
    if (v.ok() && !members.empty()) comparison = CompareWithProject(v.statement, project_.project(), members);
    bool passed = false;
    // Codes are numbered from 1 with where each was found, e.g. "二维码 2（…）：" followed by its
    // verdict.
    text += "二维码 " + std::to_string(i + 1) + "（" + codes[i].where + "）：" +
            VerificationText(v, comparison ? &*comparison : nullptr, passed);
    // VerificationText sets passed, and a code counts as a failure unless it sets passed.
    if (!passed) ++failures;
  }
  // Example: three codes with one failing end with "有 1 项验证未通过。".
  text += failures == 0 ? "全部验证通过。" : "有 " + std::to_string(failures) + " 项验证未通过。";
  result_->setPlainText(Utf8(text));
  return failures == 0;
}

bool VerifyReportDialog::VerifyFile(const std::string& path) {
  auto codes = CodesOfFile(path, LooksLikePdf(path), ReadGrayImage);
  if (!codes) {
    result_->setPlainText(Utf8(EscapedText(codes.error())));
    return false;
  }
  bool passed = VerifyCodes(codes->codes);
  // When every page was read, the codes' result stands.
  if (codes->unread.empty()) return passed;
  // Pages left unread may hold codes: the file is not verified.
  result_->setPlainText(result_->toPlainText() + "\n" + Utf8("未读完：" + EscapedText(codes->unread)));
  return false;
}

void VerifyReportDialog::OpenFile() {
  FileDialogOptions options;
  options.defaultExtension = "pdf";
  options.filterName = "图片或PDF文件";
  options.pattern = "*.png *.jpg *.jpeg *.pdf";
  options.title = "打开要验证的图片或PDF";
  // Cancelling the file chooser leaves the previous result in place.
  if (auto path = ui_.ChooseOpenFile(options)) VerifyFile(*path);
}

// The whole paste is treated as one code labelled 文字; an empty paste is still passed on for
// verification.
void VerifyReportDialog::VerifyPasted() { VerifyCodes({{"文字", pasted_->toPlainText().toStdString()}}); }

}  // namespace korvane
