/*
 * Small helpers shared by the dialogs. They convert between QString and UTF-8 or GBK text, and
 * they create edits, combo boxes and buttons that carry their control number as object name. They
 * also build the button row and set up the window of each dialog.
 */
#include "ui/dialogs/dialog_controls.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "records/gbk_text.h"
#include "ui/common/gbk_length_validator.h"

namespace korvane {

QString Utf8(std::string_view text) {
  // The size is passed along, so the view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToGbk(const QString& text) {
  auto gbk = Utf8ToGbk(text.toStdString());
  // Text that cannot be converted to GBK yields an empty string.
  return gbk ? *gbk : std::string();
}

QString FromGbk(std::string_view gbk) { return Utf8(GbkToUtf8Lossy(gbk)); }

QLineEdit* NumberedEdit(int number, QWidget* parent, int limitBytes) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString::number(number));
  // A positive limit caps the text's GBK byte length; zero or less means no limit.
  if (limitBytes > 0) edit->setValidator(new GbkLengthValidator(limitBytes, edit));
  return edit;
}

QComboBox* NumberedCombo(int number, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::number(number));
  return box;
}

QPushButton* NumberedButton(int number, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::number(number));
  // Not auto-default, so Enter presses only a button that was made default explicitly.
  button->setAutoDefault(false);
  return button;
}

void SelectEntry(QComboBox* box, int position) {
  // A position out of range clears the selection instead of keeping the old one.
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> right, std::initializer_list<QWidget*> left) {
  auto* row = new QHBoxLayout;
  // Left widgets, then a stretch, then right widgets, so the right ones stay at the right edge.
  for (QWidget* w : left) row->addWidget(w);
  row->addStretch(1);
  for (QWidget* w : right) row->addWidget(w);
  return row;
}

void NameDialog(QDialog* dialog, int number, const QString& caption) {
  // Example: number 155 gives the object name dlg155.
  dialog->setObjectName(QStringLiteral("dlg%1").arg(number));
  dialog->setWindowTitle(caption);
  SetDialogButtons(dialog);
}

void SetDialogButtons(QDialog* dialog) {
  // A title and a close button only: window managers otherwise add minimise and maximise
  // buttons that mean nothing on a modal dialog.
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
}

}  // namespace korvane
