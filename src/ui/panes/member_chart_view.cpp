/*
 * Draws the current member's strength chart and keeps it in step with the open project: each
 * signal that can change which member is current, its readings or the settings leads to Refresh.
 * Refresh rebuilds the chart from the member and its rule limits while the view is visible; while
 * hidden it only sets stale_, and showEvent redraws once the view appears.
 */
#include "ui/panes/member_chart_view.h"

#include <QChart>

#include "model/open_project.h"
#include "ui/common/member_rules_info.h"
#include "ui/panes/strength_charts.h"

namespace korvane {

MemberChartView::MemberChartView(OpenProject& app, QWidget* parent) : QChartView(parent), app_(app) {
  setObjectName(QStringLiteral("2501"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumWidth(240);
  connect(&app_, &OpenProject::currentMemberChanged, this, &MemberChartView::Refresh);
  connect(&app_, &OpenProject::documentReset, this, &MemberChartView::Refresh);
  connect(&app_, &OpenProject::membersRemoved, this, &MemberChartView::Refresh);
  connect(&app_, &OpenProject::settingsChanged, this, &MemberChartView::Refresh);
  connect(&app_, &OpenProject::memberChanged, this, [this](int index) {
    // Edits to other members leave the chart as it is; only an edit of the shown member redraws
    // it.
    if (index == app_.document().currentMember()) Refresh();
  });
  Refresh();
}

void MemberChartView::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  if (stale_) Refresh();
}

void MemberChartView::Refresh() {
  // A hidden chart is brought up to date when it is shown again.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  const Document& doc = app_.document();
  const int current = doc.currentMember();
  QChart* old = chart();
  // No valid current member (for example -1 on an empty list) gives an empty chart and shownMember
  // -1.
  if (current < 0 || current >= doc.members().GetSize()) {
    shown_ = {};
    shownMember_ = -1;
    setChart(new QChart);
  } else {
    const MemberRecord& m = doc.members().ElementAt(current);
    const MemberRulesInfo rules = LoadMemberRulesInfo(m, app_.calc());
    shown_ = MemberChartNumbers(m, rules.strengthLow, rules.strengthHigh);
    shownMember_ = current;
    setChart(MakeMemberChart(shown_));
  }
  // setChart does not delete the chart it replaces.
  if (old) old->deleteLater();
}

}  // namespace korvane
