/*
 * Wraps a QProgressDialog owned through a unique_ptr. The constructor sets it up once, and each
 * Step call raises the maximum when needed, sets the value, runs pending events so the dialog can
 * repaint and take a click, and reports whether cancel was pressed.
 */
#include "ui/dialogs/work_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace korvane {

// The maximum is at least 1, so a total of 0 or less still gives the dialog a valid range.
WorkProgress::WorkProgress(const QString& title, const QString& label, int total, QWidget* parent)
    : dialog_(std::make_unique<QProgressDialog>(label, QStringLiteral("取消"), 0, std::max(total, 1), parent)) {
  dialog_->setObjectName("workProgress");
  dialog_->setWindowTitle(title);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog_->setMinimumDuration(500);
  dialog_->setAutoClose(false);
  // Reaching the maximum neither hides nor resets the dialog, so it stays until this object is
  // destroyed.
  dialog_->setAutoReset(false);
  dialog_->setValue(0);
}

WorkProgress::~WorkProgress() = default;

bool WorkProgress::Step(int done, int total) {
  // A total of 0 or less keeps the current maximum.
  if (dialog_->maximum() != total && total > 0) dialog_->setMaximum(total);
  dialog_->setValue(done);  // shows the dialog once the work has taken long enough
  QCoreApplication::processEvents();
  return !dialog_->wasCanceled();
}

bool WorkProgress::cancelled() const { return dialog_->wasCanceled(); }

}  // namespace korvane
