#pragma once
// 打印预览: the composed pages of a print job, one page at a time. A page is drawn only when
// it is shown, so a preview of thousands of members opens at once and holds no drawn pages;
// composing the job (a fraction of a second for 5,000 members) is all that happens before.

#include <QDialog>
#include <functional>
#include <memory>

#include "print/page_composer.h"

class QLabel;
class QScrollArea;
class QSpinBox;

namespace korvane {

class PreviewPageView;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // print runs 打印 for the previewed members (the dialog closes after it was run).
  PrintPreviewDialog(PageComposer composer, std::function<void()> print, QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  int pageCount() const;
  int currentPage() const;  // 1-based
  void SetCurrentPage(int page);
  double zoom() const;
  void SetZoom(double zoom);  // 1.0: the page at its printed size on the screen

 private:
  void ShowPage();

  PageComposer composer_;
  PreviewPageView* view_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QSpinBox* page_ = nullptr;
  QLabel* count_ = nullptr;
  double zoom_ = 0.8;
};

}  // namespace korvane
