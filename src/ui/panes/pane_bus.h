#pragma once
// Requests one pane makes of another. The main frame knows the panes, but the panes are made
// one by one through the pane factory; they meet here instead, on an object that lives with
// the open project (a child of it) and dies with it.

#include <QObject>

namespace korvane {

class OpenProject;

class PaneBus : public QObject {
  Q_OBJECT

 public:
  // The bus of this application, made on first use.
  static PaneBus& Of(OpenProject& app);

 signals:
  // 计算批构件 (32783) chosen in the member data panel: the batch panel goes into batch
  // mode and recomputes.
  void batchEvaluateRequested();

 private:
  explicit PaneBus(QObject* parent) : QObject(parent) {}
};

}  // namespace korvane
