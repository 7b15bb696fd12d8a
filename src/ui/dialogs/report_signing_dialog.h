#pragma once
// 报告签名 (dialog 172): the lab's public key and fingerprint to publish, the switch that turns
// signing of prints and reports on or off, the size and corner of the printed code, and making
// the key when there is none.

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class UiPort;

class ReportSigningDialog : public QDialog {
  Q_OBJECT

 public:
  ReportSigningDialog(std::string dataDir, UiPort& ui, QWidget* parent = nullptr);

 private:
  void Refresh();
  void MakeKey();
  void SwitchChanged(bool on);
  void PlacementChanged();

  std::string dataDir_;
  UiPort& ui_;
  QLineEdit* publicKey_;
  QLabel* fingerprint_;
  QCheckBox* signing_;
  QPushButton* makeKey_;
  QLabel* state_;
  QSpinBox* size_;
  QComboBox* corner_;
};

}  // namespace korvane
