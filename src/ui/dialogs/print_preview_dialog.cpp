/*
 * Shows a composed print job one page at a time. The dialog owns the PageComposer, keeps the
 * 1-based current page in a spin box and the zoom in zoom_. Every page or zoom change ends in
 * ShowPage, which passes both to a PreviewPageView inside a scroll area. That view resizes itself
 * to the scaled page and, on its next paint, has the composer draw just that page through a
 * PainterCanvas. The print callback runs from the 打印 button, and the dialog then accepts.
 */
#include "ui/dialogs/print_preview_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "qtprint/page_render.h"
#include "qtprint/painter_canvas.h"

namespace korvane {

// One page of the job drawn at the zoom, white on the scroll area's grey.
class PreviewPageView : public QWidget {
 public:
  explicit PreviewPageView(const PageComposer& composer) : composer_(composer) {
    setObjectName("2309");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }
  // Only stores the page and zoom and resizes; drawing waits for paintEvent, so each page is drawn
  // only when Qt repaints the visible widget.
  void Show(int page, double zoom) {
    page_ = page;
    zoom_ = zoom;
    const DeviceMetrics& d = composer_.job().device;
    // The widget is the scaled page plus kMargin on every side, with each scaled side at least 1
    // px. Example: widthPx 4960, dpiY 600, a 96 dpi screen and zoom 0.8 give Scale 0.128, so 634
    // px of page plus 24 makes 658 px.
    setFixedSize(std::max(1, static_cast<int>(d.widthPx * Scale())) + 2 * kMargin,
                 std::max(1, static_cast<int>(d.heightPx * Scale())) + 2 * kMargin);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const DeviceMetrics& d = composer_.job().device;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The sheet is the widget minus the margins, which is exactly the scaled page size set in
    // Show.
    const QRect sheet(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
    painter.fillRect(sheet, Qt::white);
    // Translating before scaling puts the page origin at the sheet corner in screen pixels, so the
    // composer can draw in device units.
    painter.translate(kMargin, kMargin);
    painter.scale(Scale(), Scale());
    PainterCanvas canvas(painter, d.dpiY, RuleWidth(d));
    composer_.DrawPage(page_, canvas);
  }

 private:
  static constexpr int kMargin = 12;
  // Device units to screen pixels: the page at its printed size times the zoom.
  double Scale() const {
    const DeviceMetrics& d = composer_.job().device;
    // A device without a vertical dpi falls back to the bare zoom, which avoids dividing by zero.
    return d.dpiY > 0 ? zoom_ * logicalDpiY() / d.dpiY : zoom_;
  }

  const PageComposer& composer_;
  int page_ = 1;
  double zoom_ = 1.0;
};

PrintPreviewDialog::PrintPreviewDialog(PageComposer composer, std::function<void()> print, QWidget* parent)
    : QDialog(parent), composer_(std::move(composer)) {
  setObjectName("printPreview");
  setWindowTitle(QStringLiteral("打印预览"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

  auto button = [this](const char* number, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(number));
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* printButton = button("2301", QStringLiteral("打印(&P)..."));
  QPushButton* previous = button("2302", QStringLiteral("上一页"));
  QPushButton* next = button("2303", QStringLiteral("下一页"));
  page_ = new QSpinBox(this);
  page_->setObjectName("2304");
  // The range is at least 1..1 even for a job with no pages, while the label still shows the real
  // count.
  page_->setRange(1, std::max(1, composer_.PageCount()));
  // With keyboard tracking off, valueChanged fires only when typing is finished, so entering 12
  // does not draw page 1 first.
  page_->setKeyboardTracking(false);
  count_ = new QLabel(QStringLiteral("/ 共 %1 页").arg(composer_.PageCount()), this);
  count_->setObjectName("2305");
  QPushButton* zoomIn = button("2306", QStringLiteral("放大"));
  QPushButton* zoomOut = button("2307", QStringLiteral("缩小"));
  QPushButton* close = button("2308", QStringLiteral("关闭"));

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{printButton, previous, page_, count_, next, zoomOut, zoomIn}) {
    bar->addWidget(w);
  }
  bar->addStretch(1);
  bar->addWidget(close);

  // Built from the member composer_, not the moved-from parameter, because the view keeps a
  // reference to it for every later paint.
  view_ = new PreviewPageView(composer_);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("2310");
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setWidget(view_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);

  // SetCurrentPage clamps to the page range. At page 1, 上一页 sets 1 again, so no valueChanged is
  // emitted and nothing is redrawn.
  connect(previous, &QPushButton::clicked, this, [this] { SetCurrentPage(currentPage() - 1); });
  connect(next, &QPushButton::clicked, this, [this] { SetCurrentPage(currentPage() + 1); });
  connect(page_, &QSpinBox::valueChanged, this, [this] { ShowPage(); });
  // Each click scales the zoom by 1.25 within SetZoom's 0.25–4.0. Example: starting at 0.8, two
  // clicks give 1.0 and then 1.25.
  connect(zoomIn, &QPushButton::clicked, this, [this] { SetZoom(zoom() * 1.25); });
  connect(zoomOut, &QPushButton::clicked, this, [this] { SetZoom(zoom() / 1.25); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // An empty print function is skipped, but the dialog accepts either way.
  connect(printButton, &QPushButton::clicked, this, [this, print = std::move(print)] {
    if (print) print();
    accept();
  });
  resize(860, 980);
  // The spin box got its value before the connections existed, so the first page is sized and
  // shown here explicitly.
  ShowPage();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const { return composer_.PageCount(); }
int PrintPreviewDialog::currentPage() const { return page_->value(); }

// Clamping to 1..max(1, pageCount) means any request, even with zero pages, ends on a page the
// spin box accepts.
void PrintPreviewDialog::SetCurrentPage(int page) { page_->setValue(std::clamp(page, 1, std::max(1, pageCount()))); }

double PrintPreviewDialog::zoom() const { return zoom_; }

void PrintPreviewDialog::SetZoom(double zoom) {
  // Any zoom outside 0.25–4.0 is pulled to the nearer bound before the page is shown again.
  zoom_ = std::clamp(zoom, 0.25, 4.0);
  ShowPage();
}

void PrintPreviewDialog::ShowPage() { view_->Show(currentPage(), zoom_); }

}  // namespace korvane
