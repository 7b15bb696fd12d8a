#include "ui/common/optional_date.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace korvane {

QDate DateNotSet() { return QDate(1900, 1, 1); }

OptionalDate* OptionalDate::Install(QDateEdit* picker) { return new OptionalDate(picker); }

OptionalDate::OptionalDate(QDateEdit* picker) : QObject(picker), picker_(picker) {
  picker_->setMinimumDate(DateNotSet());
  picker_->setSpecialValueText(QString::fromUtf8(kDateNotSetText));
  // The calendar is made before the filter watches the picker: making it sends the picker
  // events, and the filter only ever compares with the one made here.
  calendar_ = picker_->calendarWidget();
  if (calendar_) calendar_->window()->installEventFilter(this);
  picker_->installEventFilter(this);
  // Today's date entered from "未设置" is a change the picker would not report: it is told.
  connect(picker_, &QDateEdit::editingFinished, this, [this] {
    if (!startedFromToday_) return;
    startedFromToday_ = false;
    if (picker_->date() == QDate::currentDate()) emit picker_->dateChanged(picker_->date());
  });
}

void OptionalDate::StartFromToday() {
  {
    // Shown, not entered: the owner hears of the date once the user has given it.
    const QSignalBlocker quiet(picker_);
    picker_->setDate(QDate::currentDate());
  }
  startedFromToday_ = true;
  picker_->setCurrentSection(QDateTimeEdit::YearSection);
  picker_->setSelectedSection(QDateTimeEdit::YearSection);
}

void OptionalDate::ShowCurrentMonth() {
  if (!calendar_ || picker_->date() != DateNotSet()) return;
  const QDate today = QDate::currentDate();
  calendar_->setCurrentPage(today.year(), today.month());
}

void OptionalDate::FocusNeighbour(bool forward) {
  // As Tab does between controls: the next one that takes the focus by Tab, skipping the
  // picker's own parts and controls that hand their focus on.
  QWidget* window = picker_->window();
  QWidget* w = picker_;
  for (;;) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == picker_) return;
    if (picker_->isAncestorOf(w) || w->window() != window || w->focusProxy()) continue;
    if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(window) && w->isEnabled()) break;
  }
  w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void OptionalDate::OpenCalendar() {
  // The picker opens its calendar from a press on its arrow only: F4 and Alt+Down, the keys
  // of a drop-down list, press it.
  const QPointF arrow(picker_->width() - 4, picker_->height() / 2.0);
  const QPointF global = picker_->mapToGlobal(arrow);
  QMouseEvent press(QEvent::MouseButtonPress, arrow, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(picker_, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, arrow, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(picker_, &release);
}

bool OptionalDate::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picker_ && event->type() == QEvent::KeyPress && picker_->calendarPopup()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier);
    if ((key->key() == Qt::Key_F4 && !(key->modifiers() & ~Qt::KeypadModifier)) || altDown) {
      OpenCalendar();
      return true;
    }
  }
  if (watched == picker_ && event->type() == QEvent::KeyPress && picker_->date() == DateNotSet()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // "未设置" has no year, month or day for Tab to step through: the picker would keep the
    // focus for ever. Tab goes on to the next control.
    if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      FocusNeighbour(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
      return true;
    }
    const bool digit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9;
    const bool step = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                      key->key() == Qt::Key_PageDown;
    if ((digit || step) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      StartFromToday();
      // A step from "未设置" lands on today itself.
      if (step) {
        startedFromToday_ = false;
        emit picker_->dateChanged(picker_->date());
        return true;
      }
    }
    return false;
  }
  if (calendar_ && watched == calendar_->window() && event->type() == QEvent::Show) {
    // The page is set again once the popup has settled: showing it moves to the picker's date.
    ShowCurrentMonth();
    QTimer::singleShot(0, this, [this] { ShowCurrentMonth(); });
  }
  return false;
}

}  // namespace korvane
