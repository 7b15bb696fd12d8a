/*
 * Draws the toolbar and application icons in code. Each command id maps to a Drawing on a 16-unit
 * canvas. Render paints it into 16, 24 and 32 pixel pixmaps gathered in one QIcon, scaling the
 * painter so the coordinates stay the same. Coordinates ending in .5 put a one-unit pen on the
 * middle of a pixel, so at 16 px each outline fills exactly one pixel row or column. The shared
 * shapes (page, lines, plus, minus, cross, beam, grid, curve) are reused across icons, and ids
 * without a drawing give a null QIcon.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "model/command_ids.h"

namespace korvane {
namespace {

// Drawings are made on a 16-unit canvas and scaled to the pixmap size.
using Drawing = std::function<void(QPainter&)>;

// The palette shared by every drawing.
const QColor kOutline(40, 48, 60);
const QColor kPaper(255, 255, 255);
const QColor kBlue(46, 110, 200);
const QColor kGreen(40, 150, 70);
const QColor kRed(205, 50, 45);
const QColor kYellow(240, 190, 60);
const QColor kGrey(150, 158, 170);

// Miter joins and flat caps keep corners and line ends square at small sizes.
QPen Pen(const QColor& c, double width = 1.0) {
  QPen pen(c, width);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QIcon Render(const Drawing& draw) {
  QIcon icon;
  for (int size : {16, 24, 32}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // Antialiasing is off at 16 px, where units fall on whole pixels. At larger sizes the scale is
    // fractional (24/16 = 1.5), so smoothing is on.
    p.setRenderHint(QPainter::Antialiasing, size > 16);
    // At 24 px the scale is 1.5, so x = 2.5 lands at 3.75.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// A white page with a dark outline; drawings stack several pages to show copies.
void Page(QPainter& p, QRectF r) {
  p.setPen(Pen(kOutline));
  p.setBrush(kPaper);
  p.drawRect(r);
}

void Lines(QPainter& p, double x0, double x1, double y0, int n, double step) {
  p.setPen(Pen(kGrey));
  for (int i = 0; i < n; ++i) p.drawLine(QPointF(x0, y0 + i * step), QPointF(x1, y0 + i * step));
}

// Two 6×2 bars crossing at c. No pen is used, so the filled edges are not widened by an outline.
void Plus(QPainter& p, QPointF c, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRect(QRectF(c.x() - 3, c.y() - 1, 6, 2));
  p.drawRect(QRectF(c.x() - 1, c.y() - 3, 2, 6));
}

// The horizontal bar of Plus alone.
void Minus(QPainter& p, QPointF c, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRect(QRectF(c.x() - 3, c.y() - 1, 6, 2));
}

// Two red diagonals spanning 5 units each way around c.
void Cross(QPainter& p, QPointF c) {
  p.setPen(Pen(kRed, 2.0));
  p.drawLine(c + QPointF(-2.5, -2.5), c + QPointF(2.5, 2.5));
  p.drawLine(c + QPointF(-2.5, 2.5), c + QPointF(2.5, -2.5));
}

// A concrete member seen from the side: a grey beam with test-area marks.
void Beam(QPainter& p, QRectF r) {
  p.setPen(Pen(kOutline));
  p.setBrush(QColor(205, 208, 212));
  p.drawRect(r);
  p.setPen(Pen(kGrey));
  // Marks start 3 units in and repeat every 3 while x < right − 1. For a beam from 0.5 to 11.5
  // they fall at 3.5, 6.5 and 9.5.
  for (double x = r.left() + 3; x < r.right() - 1; x += 3) {
    p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
  }
}

void Grid(QPainter& p, QRectF r) {
  p.setPen(Pen(kOutline));
  p.setBrush(kPaper);
  p.drawRect(r);
  p.setPen(Pen(kGrey));
  // Two inner lines each way split the rectangle into 3×3 cells. For a 10-unit square at 0.5 they
  // fall at about 3.83 and 7.17.
  double w = r.width() / 3, h = r.height() / 3;
  for (int i = 1; i < 3; ++i) {
    p.drawLine(QPointF(r.left() + i * w, r.top()), QPointF(r.left() + i * w, r.bottom()));
    p.drawLine(QPointF(r.left(), r.top() + i * h), QPointF(r.right(), r.top() + i * h));
  }
}

// Axes plus one rising curve, shared by both standard icons.
void Curve(QPainter& p) {
  p.setPen(Pen(kOutline));
  p.drawLine(QPointF(2.5, 1.5), QPointF(2.5, 13.5));
  p.drawLine(QPointF(2.5, 13.5), QPointF(14.5, 13.5));
  QPainterPath path(QPointF(3.5, 12));
  path.cubicTo(QPointF(7, 11), QPointF(10, 8), QPointF(13.5, 2.5));
  p.setPen(Pen(kBlue, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// Ids not listed return an empty function, which CommandIcon tests.
Drawing DrawingFor(int id) {
  using namespace cmd;
  switch (id) {
    case kNew:
      // A blank page with a folded corner.
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}}));
        p.drawPolyline(QPolygonF({{10.5, 1.5}, {10.5, 4.5}, {13.5, 4.5}}));
      };
    case kOpen:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        // A darker shade of the same yellow forms the back of the folder behind the open front.
        p.setBrush(kYellow.darker(115));
        p.drawRect(QRectF(1.5, 3.5, 12, 10));
        p.setBrush(kYellow);
        QPolygonF front({{1.5, 13.5}, {4.5, 6.5}, {15.5, 6.5}, {13.5, 13.5}});
        p.drawPolygon(front);
      };
    case kSave:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(kBlue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(kPaper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(220, 225, 232));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
      };
    case kCopy:
      return [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 8, 10));
        Page(p, QRectF(6.5, 4.5, 8, 10));
        Lines(p, 8.5, 12.5, 7.5, 3, 2);
      };
    case kPaste:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(kGrey);
        p.drawRect(QRectF(5.5, 1.5, 4, 2));
        Page(p, QRectF(7.5, 6.5, 7, 8));
      };
    case kPrintPreview:
      return [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 10, 13));
        Lines(p, 3.5, 9.5, 4.5, 3, 2);
        p.setPen(Pen(kOutline, 1.5));
        p.setBrush(QColor(200, 225, 255, 200));
        // A half-transparent lens and a handle over the page.
        p.drawEllipse(QPointF(10, 10), 3, 3);
        p.drawLine(QPointF(12.2, 12.2), QPointF(15, 15));
      };
    case kPrint:
      return [](QPainter& p) {
        Page(p, QRectF(4.5, 1.5, 7, 5));
        p.setPen(Pen(kOutline));
        p.setBrush(kGrey);
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        Page(p, QRectF(4.5, 10.5, 7, 4));
        p.setPen(Pen(kGreen));
        p.drawPoint(QPointF(12.5, 8.5));
      };
    case kAddMember:
      return [](QPainter& p) {
        Beam(p, QRectF(0.5, 2.5, 11, 5));
        Plus(p, QPointF(11.5, 11.5), kGreen);
      };
    case kBatchAdd:
      return [](QPainter& p) {
        Beam(p, QRectF(0.5, 0.5, 9, 3));
        Beam(p, QRectF(0.5, 5.5, 9, 3));
        Beam(p, QRectF(0.5, 10.5, 9, 3));
        Plus(p, QPointF(12.5, 11.5), kGreen);
      };
    case kDeleteMembers:
      return [](QPainter& p) {
        Beam(p, QRectF(0.5, 2.5, 11, 5));
        Cross(p, QPointF(11.5, 11.5));
      };
    case kAddArea:
      return [](QPainter& p) {
        Grid(p, QRectF(0.5, 0.5, 10, 10));
        Plus(p, QPointF(12, 12), kGreen);
      };
    case kDeleteArea:
      return [](QPainter& p) {
        Grid(p, QRectF(0.5, 0.5, 10, 10));
        Minus(p, QPointF(12, 12), kRed);
      };
    case kProjectInfo:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(QColor(225, 200, 160));
        p.drawRect(QRectF(2.5, 3.5, 11, 11));
        p.setBrush(kBlue.lighter(140));
        // Two rows of three windows.
        for (double y : {5.5, 8.5}) {
          for (double x : {4.5, 7.5, 10.5}) p.drawRect(QRectF(x, y, 1.5, 1.5));
        }
        p.setBrush(kOutline);
        p.drawRect(QRectF(7, 11.5, 2, 3));
        p.drawLine(QPointF(1.5, 3.5), QPointF(14.5, 3.5));
      };
    case kChooseStandard:
      return [](QPainter& p) { Curve(p); };
    case kDefaultStandardCmd:
      return [](QPainter& p) {
        Curve(p);
        p.setPen(Pen(kGreen, 1.5));
        p.drawLine(QPointF(8, 9), QPointF(10, 11.5));
        p.drawLine(QPointF(10, 11.5), QPointF(14.5, 6.5));
      };
    case kStaff:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(QColor(245, 205, 165));
        p.drawEllipse(QPointF(8, 5), 3, 3);
        p.setBrush(kBlue);
        QPainterPath body(QPointF(2.5, 15));
        body.cubicTo(QPointF(2.5, 9), QPointF(13.5, 9), QPointF(13.5, 15));
        body.closeSubpath();
        p.drawPath(body);
      };
    case kMakeReport:
      return [](QPainter& p) {
        Page(p, QRectF(2.5, 1.5, 11, 13));
        Lines(p, 4.5, 11.5, 4.5, 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRect(QRectF(5, 9, 2, 4));
        p.setBrush(kBlue);
        p.drawRect(QRectF(8, 10.5, 2, 2.5));
        p.setBrush(kRed);
        p.drawRect(QRectF(11, 8, 1.5, 5));
      };
    case kRunReportProgram:
      return [](QPainter& p) {
        Page(p, QRectF(1.5, 1.5, 10, 13));
        Lines(p, 3.5, 9.5, 4.5, 4, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygonF({{9, 8}, {15.5, 11.5}, {9, 15}}));
      };
    case kAbout:
      return [](QPainter& p) {
        p.setPen(Pen(kOutline));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 6.5, 2, 6));
      };
    default:
      // An empty Drawing marks an id that has no icon.
      return {};
  }
}

}  // namespace

QIcon CommandIcon(int id) {
  Drawing drawing = DrawingFor(id);
  // An id without a drawing gives a default-constructed, null QIcon rather than a blank picture.
  return drawing ? Render(drawing) : QIcon();
}

QIcon ApplicationIcon() {
  // A rebound hammer: a body with a plunger, over a concrete block.
  return Render([](QPainter& p) {
    p.setPen(Pen(kOutline));
    p.setBrush(QColor(205, 208, 212));
    p.drawRect(QRectF(0.5, 11.5, 15, 4));
    p.setBrush(kBlue);
    p.drawRect(QRectF(5.5, 0.5, 5, 8));
    p.setBrush(kGrey);
    p.drawRect(QRectF(7, 8.5, 2, 3));
  });
}

}  // namespace korvane
