#pragma once
// A pattern validator that says what it refused: a keystroke that would make the text invalid
// is not taken (the number is never changed behind the user's back), and the box's tooltip,
// a tooltip shown at once and an optional status line name the refused text and the range.

#include <QRegularExpressionValidator>
#include <functional>

class QLineEdit;

namespace korvane {

class RefusingValidator : public QRegularExpressionValidator {
  Q_OBJECT

 public:
  // range: what the field holds, e.g. "回弹值为 0～99 的整数".
  RefusingValidator(const QString& pattern, const QString& range, QLineEdit* box);

  State validate(QString& input, int& pos) const override;

  // Called with the refusal text, e.g. to show it in the status line.
  void SetRefusalSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

  // "已拒绝“150”：回弹值为 0～99 的整数"
  static QString RefusalText(const QString& refused, const QString& range);

 private:
  QString range_;
  QLineEdit* box_;
  std::function<void(const QString&)> sink_;
  mutable bool typing_ = false;
};

}  // namespace korvane
