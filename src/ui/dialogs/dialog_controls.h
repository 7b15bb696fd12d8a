#pragma once
// Small helpers the dialogs share: controls made with their resource number as objectName,
// the 确定/取消 buttons (1 and 2), and text conversion between Qt and the records.

#include <QComboBox>
#include <QString>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

class QDialog;
class QHBoxLayout;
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

// The entries of a list box from one of the record's name lists.
template <std::size_t N>
void FillList(QComboBox* box, const std::array<std::string_view, N>& texts) {
  for (auto text : texts) box->addItem(Utf8(text));
}
// Shows a stored list position: its entry, or no entry for a value the list lacks.
void SelectEntry(QComboBox* box, int position);

// A dialog's row of buttons: those on the right in order (确定, 取消, ...), any on the left
// standing apart (导入, 恢复默认设置, ...).
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> right, std::initializer_list<QWidget*> left = {});

// Sets the dialog's objectName "dlgN" and caption.
void NameDialog(QDialog* dialog, int number, const QString& caption);
// Keeps only the title and the close button of a dialog's frame.
void SetDialogButtons(QDialog* dialog);

}  // namespace korvane
