// 报告签名 and 验证报告 driven offscreen by objectName: making the key, the switch, and the
// result of a pasted statement and of a picture of a code.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "document/document.h"
#include "records/gbk_text.h"
#include "records/member_list.h"
#include "sign/document_signer.h"
#include "sign/qr_code.h"
#include "sign/signed_statement.h"
#include "sign/signing_settings.h"
#include "support/test_support.h"
#include "ui/dialogs/report_signing_dialog.h"
#include "ui/dialogs/verify_report_dialog.h"

namespace korvane {
namespace {

using test::TempDir;

// Finds a child of the dialog by type and objectName. When none matches, the test records a
// failure that names the object, and nullptr is returned to the caller.
template <class T>
T* Control(QWidget& dialog, const char* name) {
  T* w = dialog.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

// The dialog starts on an empty data folder, so it opens with no key. The checks then follow one
// key being made and two toggles of the switch. Each state is read back from the folder through
// the loaders, not only from the widgets.
TEST(ReportSigningDialog, MakesTheKeyAndKeepsTheSwitch) {
  TempDir data;
  const std::string dir = data.path().string() + "/";
  test::RecordingUi ui;
  ReportSigningDialog dialog(dir, ui);
  EXPECT_EQ(dialog.objectName(), "dlg172");
  auto* signing = Control<QCheckBox>(dialog, "2603");
  auto* make = Control<QPushButton>(dialog, "2604");
  auto* key = Control<QLineEdit>(dialog, "2601");
  // No key: off and not switchable, the reason shown.
  EXPECT_FALSE(signing->isEnabled());
  EXPECT_FALSE(signing->isChecked());
  EXPECT_TRUE(make->isEnabled());
  EXPECT_TRUE(key->text().isEmpty());
  EXPECT_TRUE(Control<QLabel>(dialog, "2605")->text().contains(QStringLiteral("没有签名密钥")));

  // Clicking the make button writes a key into dir. The public key is loaded back from that
  // folder, and the key box and fingerprint label must show exactly what PublicKeyText and
  // KeyFingerprint give for it. After that the switch is enabled and checked, and the make button
  // is disabled once a key exists.
  make->click();
  auto pub = LoadPublicKey(dir);
  ASSERT_TRUE(pub) << pub.error();
  EXPECT_EQ(key->text().toStdString(), PublicKeyText(*pub));
  EXPECT_EQ(Control<QLabel>(dialog, "2602")->text().toStdString(), KeyFingerprint(*pub));
  EXPECT_TRUE(signing->isEnabled());
  EXPECT_TRUE(signing->isChecked());
  EXPECT_FALSE(make->isEnabled());

  // The first click turns signing off. Both the stored settings and a freshly loaded signer must
  // show it, so the change is written to dir at the click and not when the dialog closes. The
  // second click turns signing back on.
  signing->click();
  EXPECT_FALSE(LoadSigningSettings(dir).enabled);
  EXPECT_FALSE(LoadDocumentSigner(dir, "2026-12-14").active());
  signing->click();
  EXPECT_TRUE(LoadDocumentSigner(dir, "2026-12-14").active());

  // Size and corner of the printed code, kept in the data folder.
  EXPECT_EQ(Control<QSpinBox>(dialog, "2611")->value(), 20);
  // Only values are set here and nothing is clicked before the settings are reloaded, so changing
  // either control is enough to save. Index 1 of the corner list must load as BottomLeft, and
  // enabled must still be true after these writes.
  Control<QSpinBox>(dialog, "2611")->setValue(28);
  Control<QComboBox>(dialog, "2612")->setCurrentIndex(1);
  const SigningSettings settings = LoadSigningSettings(dir);
  EXPECT_EQ(settings.sizeMm, 28);
  EXPECT_EQ(settings.corner, SealCorner::BottomLeft);
  EXPECT_TRUE(settings.enabled);
  // The recording ui saw no message during the whole sequence.
  EXPECT_TRUE(ui.messages.empty());
}

// Each test gets a fresh data folder with a key made in it, and a document with one member and
// three project fields. The statement is signed over that member with the same testing body,
// report number and project name the document holds. It therefore matches the open project until a
// field is changed.
class VerifyReportDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateSigningKey(dir, false));
    key = *LoadSigningKey(dir);
    MemberRecord m{};
    ASSERT_TRUE(SetFieldUtf8(m.name, "柱Z1").ok());
    m.areaCount = 1;
    m.areaStrength[0] = 30.0f;
    m.areaCarbonation[0] = 2;
    doc.members().Add(m);
    ASSERT_TRUE(SetFieldUtf8(doc.project().testingBody, "检测中心").ok());
    ASSERT_TRUE(SetFieldUtf8(doc.project().reportNo, "B-1").ok());
    ASSERT_TRUE(SetFieldUtf8(doc.project().projectName, "工程").ok());
    // SignStatement takes an array of member pointers. This one holds the single member, read back
    // from the document so the signed values are the stored ones.
    const MemberRecord* page[] = {&doc.members().ElementAt(0)};
    statement = *SignStatement({"检测中心", "B-1", "2026-12-14", "工程"}, page, key);
  }
  TempDir data;
  // dir is built from data, which is declared just before it, so the folder already exists when
  // the string is made. Moving data below dir would read it before it is constructed.
  std::string dir = data.path().string() + "/";
  SigningKey key;
  Document doc;
  std::string statement;
  test::RecordingUi ui;
};

TEST_F(VerifyReportDialogTest, PastedTextVerifiesAndAChangedOneIsRefused) {
  VerifyReportDialog dialog(dir, doc, ui);
  EXPECT_EQ(dialog.objectName(), "dlg173");
  // The statement is pasted into the input box and the check button is clicked. The result box
  // must report both a valid signature and values that agree with the document.
  Control<QPlainTextEdit>(dialog, "2607")->setPlainText(QString::fromStdString(statement));
  Control<QPushButton>(dialog, "2608")->click();
  QString result = Control<QPlainTextEdit>(dialog, "2609")->toPlainText();
  EXPECT_TRUE(result.contains(QStringLiteral("签名有效"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("数值一致"))) << result.toStdString();

  // The first B-1 in the signed text becomes B-2. The length and shape are unchanged, but the
  // signature no longer fits the text.
  std::string changed = statement;
  changed.replace(changed.find("B-1"), 3, "B-2");
  Control<QPlainTextEdit>(dialog, "2607")->setPlainText(QString::fromStdString(changed));
  Control<QPushButton>(dialog, "2608")->click();
  result = Control<QPlainTextEdit>(dialog, "2609")->toPlainText();
  EXPECT_TRUE(result.contains(QStringLiteral("签名不符"))) << result.toStdString();

  // The open project is another one: the code is genuine, but not this project's.
  ASSERT_TRUE(SetFieldUtf8(doc.project().reportNo, "B-9").ok());
  Control<QPlainTextEdit>(dialog, "2607")->setPlainText(QString::fromStdString(statement));
  Control<QPushButton>(dialog, "2608")->click();
  result = Control<QPlainTextEdit>(dialog, "2609")->toPlainText();
  EXPECT_TRUE(result.contains(QStringLiteral("报告编号不同（声明为“B-1”，工程文件为“B-9”）"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("有 1 项验证未通过"))) << result.toStdString();
}

TEST_F(VerifyReportDialogTest, APictureOfTheCodeIsReadAndChecked) {
  // The statement is encoded as a QR code, saved as a PNG, and written to the temporary folder.
  std::string png = QrPng(*EncodeQr(statement), 4);
  std::string path = data.file("code.png");
  test::WriteBytes(path, png.data(), png.size());
  VerifyReportDialog dialog(dir, doc, ui);
  // VerifyFile reads the code back from the picture and returns whether every check passed. The
  // result text is printed when it fails.
  EXPECT_TRUE(dialog.VerifyFile(path)) << dialog.resultText().toStdString();
  // Another lab's key given: the code is refused as signed by another key.
  PublicKey other{};
  SecretKey otherSecret{};
  // A freshly made key pair stands for another lab. Putting its public key in the key box makes
  // the same picture fail, and the result says the statement was signed by another key.
  ASSERT_TRUE(MakeKeyPair(other, otherSecret));
  Control<QLineEdit>(dialog, "2610")->setText(QString::fromStdString(PublicKeyText(other)));
  EXPECT_FALSE(dialog.VerifyFile(path));
  EXPECT_TRUE(dialog.resultText().contains(QStringLiteral("另一把密钥"))) << dialog.resultText().toStdString();
}

}  // namespace
}  // namespace korvane
