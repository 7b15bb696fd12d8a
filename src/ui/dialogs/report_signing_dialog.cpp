/*
 * Shows and edits report signing: the public key and fingerprint to publish, the switch, and the
 * size and corner of the printed code, all read from and written to the data folder. There is no
 * apply step; each change is saved as it is made, and 关闭 only accepts. Every handler loads the
 * settings afresh, changes its own part and saves them, so the other parts are written back as
 * they were stored. After a key or switch change, Refresh reads the key and settings from disk
 * again, so the widgets show what was stored rather than what was clicked.
 */
#include "ui/dialogs/report_signing_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

#include "document/ui_port.h"
#include "sign/signing_key.h"
#include "sign/signing_settings.h"
#include "ui/dialogs/dialog_controls.h"

namespace korvane {

ReportSigningDialog::ReportSigningDialog(std::string dataDir, UiPort& ui, QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir)), ui_(ui) {
  NameDialog(this, 172, QStringLiteral("报告签名"));
  publicKey_ = NumberedEdit(2601, this);
  publicKey_->setReadOnly(true);
  publicKey_->setMinimumWidth(420);
  fingerprint_ = new QLabel(this);
  fingerprint_->setObjectName("2602");
  fingerprint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  signing_ = new QCheckBox(QStringLiteral("打印和报告加签名二维码"), this);
  signing_->setObjectName("2603");
  makeKey_ = NumberedButton(2604, QStringLiteral("生成密钥"), this);
  state_ = new QLabel(this);
  state_->setObjectName("2605");
  state_->setWordWrap(true);
  size_ = new QSpinBox(this);
  size_->setObjectName("2611");
  // Whatever the settings hold, the spin box keeps the size within kMinSealMm to kMaxSealMm;
  // QSpinBox::setValue clamps any value outside that range.
  size_->setRange(kMinSealMm, kMaxSealMm);
  size_->setSuffix(QStringLiteral(" 毫米"));
  corner_ = NumberedCombo(2612, this);
  for (const char* corner : {"右下角（页脚）", "左下角（页脚）", "右上角（页眉）", "左上角（页眉）"}) {
    corner_->addItem(QString::fromUtf8(corner));
  }
  auto* close = NumberedButton(1, QStringLiteral("关闭"), this);
  close->setDefault(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("公钥:"), this), 0, 0);
  layout->addWidget(publicKey_, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("指纹:"), this), 1, 0);
  layout->addWidget(fingerprint_, 1, 1);
  layout->addWidget(signing_, 2, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("打印页上二维码的边长:"), this), 3, 0);
  layout->addWidget(size_, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("打印页上二维码的位置:"), this), 4, 0);
  layout->addWidget(corner_, 4, 1);
  layout->addWidget(state_, 5, 0, 1, 2);
  layout->addLayout(ButtonRow({close}, {makeKey_}), 6, 0, 1, 2);

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(makeKey_, &QPushButton::clicked, this, &ReportSigningDialog::MakeKey);
  connect(signing_, &QCheckBox::toggled, this, &ReportSigningDialog::SwitchChanged);
  // The size and corner are loaded before their change signals are connected, so opening the
  // dialog saves nothing.
  Refresh();
  const SigningSettings settings = LoadSigningSettings(dataDir_);
  size_->setValue(settings.sizeMm);
  corner_->setCurrentIndex(static_cast<int>(settings.corner));
  connect(size_, &QSpinBox::valueChanged, this, &ReportSigningDialog::PlacementChanged);
  connect(corner_, &QComboBox::currentIndexChanged, this, &ReportSigningDialog::PlacementChanged);
}

void ReportSigningDialog::Refresh() {
  auto pub = LoadPublicKey(dataDir_);
  auto key = LoadSigningKey(dataDir_);
  const SigningSettings settings = LoadSigningSettings(dataDir_);
  publicKey_->setText(pub ? Utf8(PublicKeyText(*pub)) : QString());
  fingerprint_->setText(pub ? Utf8(KeyFingerprint(*pub)) : QString());
  // Off, and not switchable, until a key exists.
  const QSignalBlocker block(signing_);
  signing_->setEnabled(key.ok());
  signing_->setChecked(key.ok() && settings.enabled);
  makeKey_->setEnabled(!key.ok());
  // With no usable key, the key lookup's error text says why signing cannot be switched on.
  state_->setText(key ? QStringLiteral("把公钥和指纹公布在网站或信笺上，委托方即可离线验证报告上的二维码。")
                      : Utf8(key.error()));
}

void ReportSigningDialog::MakeKey() {
  // A new key also turns signing on in the stored settings; a failure at either step is reported,
  // and the dialog then shows whatever state was stored.
  if (Status s = CreateSigningKey(dataDir_, false); !s) {
    ui_.ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
  } else {
    SigningSettings settings = LoadSigningSettings(dataDir_);
    settings.enabled = true;
    if (Status saved = SaveSigningSettings(dataDir_, settings); !saved) {
      ui_.ShowMessage(saved.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
    }
  }
  // Runs after success and failure alike, so the key box, the switch and the button reflect the
  // files on disk.
  Refresh();
}

void ReportSigningDialog::SwitchChanged(bool on) {
  SigningSettings settings = LoadSigningSettings(dataDir_);
  settings.enabled = on;
  if (Status s = SaveSigningSettings(dataDir_, settings); !s) {
    ui_.ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
  }
  // When the save fails, Refresh puts the checkbox back to the stored value.
  Refresh();
}

void ReportSigningDialog::PlacementChanged() {
  SigningSettings settings = LoadSigningSettings(dataDir_);
  settings.sizeMm = size_->value();
  // Clamped to the four corners the combo lists; an empty combo's -1 becomes 0, the bottom-right
  // corner.
  settings.corner = static_cast<SealCorner>(std::clamp(corner_->currentIndex(), 0, 3));
  if (Status s = SaveSigningSettings(dataDir_, settings); !s) {
    ui_.ShowMessage(s.error(), kDefaultCaption, MsgButtons::Ok, MsgIcon::Warning);
  }
}

}  // namespace korvane
