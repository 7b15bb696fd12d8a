#include "ui/common/gbk_length_validator.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QToolTip>

#include "records/gbk_text.h"

namespace korvane {

GbkLengthValidator::GbkLengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), maxBytes_(maxBytes) {
  box_ = qobject_cast<QLineEdit*>(parent);
  if (!box_) {
    if (auto* combo = qobject_cast<QComboBox*>(parent)) box_ = combo->lineEdit();
  }
  if (box_ && box_->toolTip().isEmpty()) box_->setToolTip(LimitText(maxBytes_));
  if (box_) box_->installEventFilter(this);
}

bool GbkLengthValidator::eventFilter(QObject* watched, QEvent* event) {
  // Every event reaches the box through here first: a key or an input method's text is
  // typing until the next event of any other kind.
  if (watched == box_) {
    typing_ = event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod;
  }
  return QValidator::eventFilter(watched, event);
}

bool GbkLengthValidator::Fits(const QString& text, int maxBytes) {
  auto length = GbkByteLength(text.toStdString());
  return length && *length <= static_cast<std::size_t>(maxBytes);
}

QString GbkLengthValidator::LimitText(int maxBytes) {
  return QStringLiteral("最多可输入%1个汉字（或%2个字母、数字）").arg(maxBytes / 2).arg(maxBytes);
}

QString GbkLengthValidator::RefusalText(const QString& refused, int maxBytes) {
  if (!GbkByteLength(refused.toStdString())) {
    return QStringLiteral("已拒绝“%1”：含有不能保存在数据文件中的字符").arg(refused);
  }
  return QStringLiteral("已达到长度上限：") + LimitText(maxBytes);
}

QValidator::State GbkLengthValidator::validate(QString& input, int&) const {
  if (Fits(input, maxBytes_)) return Acceptable;
  // Only a change being typed or pasted is refused aloud; the box asking about the text it
  // holds (on losing the focus, while a window closes) is no keystroke.
  if (!typing_) return Invalid;
  // Said where the user looks: at the box, and in the status line when a sink is given.
  const QString text = RefusalText(input, maxBytes_);
  if (box_ && box_->isVisible()) {
    QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())), text, box_);
  }
  if (sink_) sink_(text);
  return Invalid;
}

}  // namespace korvane
