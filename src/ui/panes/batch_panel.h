#pragma once
// The batch evaluation panel (dialog 134): the members ticked in the member list evaluated as
// one inspection batch by the basis chosen here, with the batch statistics and either the
// estimated strength (JGJ/T 23-2011) or the limits of the estimation interval (GB/T
// 50344-2004, GB/T 50784-2013). Nothing is computed before a data file was opened during the
// run or while no member is ticked; the boxes then keep what they show.

#include <QWidget>
#include <optional>
#include <string>

#include "calc/batch_evaluation.h"
#include "calc/strength_chart.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace korvane {

class OpenProject;

class BatchPanel : public QWidget {
  Q_OBJECT

 public:
  explicit BatchPanel(OpenProject& app, QWidget* parent = nullptr);

  // Recomputes and stores minimum, mean, standard deviation, estimated strength and core
  // correction. False when nothing was computed.
  bool ComputeBatch();
  // Shows the stored values and the layout of the chosen basis, then InitBatchPanel.
  void RefreshBatchPanel();
  // Recomputes with the ticked members and shows the correction and the results of basis b.
  void InitBatchPanel(int basis);

  bool batchMode() const { return batchMode_; }
  // Another document: batch mode off, every value 0, nothing left of the old batch.
  void Clear();

  // The values the panel keeps (0 at creation).
  struct Values {
    double minimum = 0.0;
    double mean = 0.0;
    double estimated = 0.0;
    double stdDev = 0.0;
    double correction = 0.0;
    double lower = 0.0;
    double upper = 0.0;
    // Set when an area lies outside the curve's range: the minimum as shown ("<10.0"), and
    // no mean, deviation or estimate.
    std::string minimumText;
    bool outOfRange = false;
  };
  const Values& values() const { return values_; }
  // The numbers of the computed batch's histogram (drawn by the strength chart pane).
  const BatchChartData& chartData() const { return chartData_; }

 signals:
  // The batch was computed (chartData holds its histogram), or batch mode ended.
  void batchCharted();
  void batchChartCleared();

 public slots:
  // 计算批构件 (32783): batch mode on, compute, show.
  void RunBatchCommand();

 private:
  std::optional<BatchStatisticsResult> Statistics() const;
  void LayOut(int basis, bool selectIndices);
  void OnBatchModeClicked(bool checked);
  void OnBasisSelected(int index);
  void OnConfidenceSelected(int index);
  void OnQuantileSelected(int index);
  BatchSettings Settings(int basis) const;
  // The line under the boxes: why the batch is rejected, or that its members differ.
  void ShowNote(const BatchStatisticsResult* tested, int basis);
  // "已选构件 N 个，测区 M 个" for the ticked members.
  void ShowTickCount();
  // The histogram of the ticked members under basis, or none outside batch mode.
  void ShowChart(int basis);

  OpenProject& app_;
  bool refreshing_ = false;
  bool batchMode_ = false;
  Values values_;

  QCheckBox* mode_;
  QComboBox* basis_;
  QComboBox* confidence_;
  QComboBox* quantile_;
  QLineEdit* minimum_;
  QLineEdit* mean_;
  QLineEdit* correction_;
  QLineEdit* stdDev_;
  QLabel* estimatedLabel_;
  QLineEdit* estimated_;
  QLabel* upperLabel_;
  QLineEdit* upper_;
  QLabel* lowerLabel_;
  QLineEdit* lower_;
  QLabel* note_;
  QLabel* tickCount_ = nullptr;
  BatchChartData chartData_;
};

}  // namespace korvane
