#pragma once
// Input limit of the text boxes that fill fixed record fields, counted as the records count
// it: in GBK bytes (a Chinese character counts two). A character GBK cannot hold is refused as
// well. The limit is never silent: the box's tooltip names it from the start, and a keystroke
// that would pass it is refused with a tooltip shown at once and the optional sink (the status
// line) saying why.

#include <QValidator>
#include <functional>

class QLineEdit;

namespace korvane {

class GbkLengthValidator : public QValidator {
  Q_OBJECT

 public:
  // parent: the box it checks (a QLineEdit, or a QComboBox whose line edit it checks).
  GbkLengthValidator(int maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;
  int maxBytes() const { return maxBytes_; }

  // Called with the refusal text when a keystroke passes the limit.
  void SetRefusalSink(std::function<void(const QString&)> sink) { sink_ = std::move(sink); }

  // Whether text fits: convertible to GBK and at most maxBytes bytes.
  static bool Fits(const QString& text, int maxBytes);
  // "最多可输入23个汉字（或46个字母、数字）"
  static QString LimitText(int maxBytes);
  // "已达到长度上限：最多可输入23个汉字（或46个字母、数字）", or for a character GBK cannot hold
  // "已拒绝“…”：不能保存在数据文件中的字符".
  static QString RefusalText(const QString& refused, int maxBytes);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int maxBytes_;
  QLineEdit* box_ = nullptr;
  std::function<void(const QString&)> sink_;
  bool typing_ = false;  // the box is handling a key or an input method's text
};

}  // namespace korvane
