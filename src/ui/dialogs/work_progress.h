#pragma once
// Feedback for long work done on the window's thread (printing, preview, PDF files): a
// window-modal progress dialog with 取消 that shows after half a second, and lets the
// window repaint between steps. The window cannot be used meanwhile, so nothing the work
// reads changes under it.

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace korvane {

class WorkProgress {
 public:
  WorkProgress(const QString& title, const QString& label, int total, QWidget* parent);
  ~WorkProgress();
  WorkProgress(const WorkProgress&) = delete;
  WorkProgress& operator=(const WorkProgress&) = delete;

  // Records done steps of total and handles pending events; false once 取消 was pressed.
  bool Step(int done, int total);
  bool cancelled() const;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace korvane
