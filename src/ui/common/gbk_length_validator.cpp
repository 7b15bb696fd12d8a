#include "ui/common/gbk_length_validator.h"

#include "records/gbk_text.h"

namespace korvane {

GbkLengthValidator::GbkLengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {}

bool GbkLengthValidator::Fits(const QString& text, int maxBytes) {
  auto length = GbkByteLength(text.toStdString());
  return length && *length <= static_cast<std::size_t>(maxBytes);
}

QValidator::State GbkLengthValidator::validate(QString& input, int&) const {
  return Fits(input, maxBytes_) ? Acceptable : Invalid;
}

}  // namespace korvane
