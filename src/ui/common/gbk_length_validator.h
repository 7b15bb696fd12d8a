#pragma once
// Input limit of the member panel's text boxes, counted as the records count it: in GBK
// bytes (a Chinese character counts two). A character GBK cannot hold is refused as well.

#include <QValidator>

namespace korvane {

class GbkLengthValidator : public QValidator {
  Q_OBJECT

 public:
  GbkLengthValidator(int maxBytes, QObject* parent);
  State validate(QString& input, int& pos) const override;
  int maxBytes() const { return maxBytes_; }

  // Whether text fits: convertible to GBK and at most maxBytes bytes.
  static bool Fits(const QString& text, int maxBytes);

 private:
  int maxBytes_;
};

}  // namespace korvane
