#pragma once
// The current member's strength chart (control 2501) beside the readings grid: it follows
// the current member, its edits and undo, and is redrawn only while it is on screen.

#include <QChartView>

#include "calc/strength_chart.h"

namespace korvane {

class OpenProject;

class MemberChartView : public QChartView {
  Q_OBJECT

 public:
  explicit MemberChartView(OpenProject& app, QWidget* parent = nullptr);

  // The numbers on screen, and the member they belong to (-1: none); while the chart is
  // hidden they may be older than the member.
  const MemberChartData& shown() const { return shown_; }
  int shownMember() const { return shownMember_; }

 public slots:
  void Refresh();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  OpenProject& app_;
  MemberChartData shown_;
  int shownMember_ = -1;
  bool stale_ = true;
};

}  // namespace korvane
