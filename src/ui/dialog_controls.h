#pragma once
// Small helpers the dialogs share: controls made with their resource number as objectName,
// the 确定/取消 buttons (1 and 2), and text conversion between Qt and the records.

#include <QString>
#include <string>
#include <string_view>

class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace korvane {

QString Utf8(std::string_view text);
// GBK bytes for a record field; a text GBK cannot hold gives nothing (the boxes refuse such
// characters while typing, so this is only a safeguard).
std::string ToGbk(const QString& text);
QString FromGbk(std::string_view gbk);

QLineEdit* NumberedEdit(int number, QWidget* parent, int limitBytes = 0);
QComboBox* NumberedCombo(int number, QWidget* parent);
QPushButton* NumberedButton(int number, const QString& text, QWidget* parent);

// Sets the dialog's objectName "dlgN" and caption.
void NameDialog(QDialog* dialog, int number, const QString& caption);

}  // namespace korvane
