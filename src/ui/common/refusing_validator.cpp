/*
 * A regular-expression validator that reports what it refuses. validate asks the base class, and
 * when that returns Invalid on any call after the first, it puts the refusal text into the box's
 * tooltip, shows it at once below a visible box and passes it to the sink. Intermediate and
 * Acceptable results pass silently.
 */
#include "ui/common/refusing_validator.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>

namespace korvane {

RefusingValidator::RefusingValidator(const QString& pattern, const QString& range, QLineEdit* box)
    : QRegularExpressionValidator(QRegularExpression(pattern), box), range_(range), box_(box) {
  // The tooltip starts as the range. After a refusal it keeps the refusal text, since nothing sets
  // it back.
  box_->setToolTip(range_);
}

QValidator::State RefusingValidator::validate(QString& input, int& pos) const {
  const State state = QRegularExpressionValidator::validate(input, pos);
  // The first text checked is the one the box was given, not a keystroke: nothing to tell.
  const bool given = !typing_;
  // typing_ is mutable because validate is const. It becomes true after the first call and stays
  // true.
  typing_ = true;
  if (state != Invalid || given) return state;
  const QString text = RefusalText(input, range_);
  box_->setToolTip(text);
  // The point (0, height) is the box's lower-left corner, so the tip appears just under the text.
  if (box_->isVisible()) QToolTip::showText(box_->mapToGlobal(QPoint(0, box_->height())), text, box_);
  if (sink_) sink_(text);
  return state;
}

QString RefusingValidator::RefusalText(const QString& refused, const QString& range) {
  return QStringLiteral("已拒绝“%1”：%2").arg(refused, range);
}

}  // namespace korvane
