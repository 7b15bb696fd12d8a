#pragma once
// A date picker whose lowest date stands for "未设置" (a member without a casting date). Typed
// digits and the arrow keys start from today's date, not after the words "未设置"; Tab moves on
// to the next control; F4 or Alt+Down opens the calendar, for a date not set at the current
// month; a date typed or picked that happens to be today's still counts as entered.

#include <QCalendarWidget>
#include <QDate>
#include <QObject>
#include <QPointer>

class QDateEdit;

namespace korvane {

inline constexpr char kDateNotSetText[] = "未设置";
// The date that stands for "not set".
QDate DateNotSet();

class OptionalDate : public QObject {
  Q_OBJECT

 public:
  // Sets the picker up (lowest date, "未设置") and keeps it working as described above.
  static OptionalDate* Install(QDateEdit* picker);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit OptionalDate(QDateEdit* picker);
  void StartFromToday();
  void ShowCurrentMonth();
  void FocusNeighbour(bool forward);
  void OpenCalendar();

  QDateEdit* picker_;
  QPointer<QCalendarWidget> calendar_;
  // Set when the keys started from today: the date then counts as entered even when the user
  // ends on today's date, which the picker itself takes for no change.
  bool startedFromToday_ = false;
};

}  // namespace korvane
