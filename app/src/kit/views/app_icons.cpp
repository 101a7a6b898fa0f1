/*
 * Paints a set of stroked icons, each drawn on a 24x24 grid that paintAppIcon maps onto the
 * caller's box, so one list of shapes serves every size. appIconPixmap renders one icon into a
 * transparent pixmap at a given device pixel ratio. appIcon packs such pixmaps into a QIcon with a
 * normal and a dimmed disabled state, each at scales 1 and 2. Shapes are outlines with round caps
 * and joins and no fill unless a case sets a brush; the anonymous helpers hold the outlines that
 * several cases share.
 */
#include "kit/views/app_icons.h"

#include "kit/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace pellorin {
namespace {

using P = QPolygonF;

// Shorthand for a straight stroke between two grid points.
void line(QPainter& p, double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

// The shield outline; the finer kinds' shield is a little fuller at its
// foot (`flank`, `shoulder`, `foot`: the control points of its lower curves).
QPainterPath shieldPath(double flank = 15.8, double shoulder = 16.3, double foot = 19.6) {
  // Starts at the top point (12, 2.5), runs down the right side, curves to the foot at (12, 21.5)
  // and comes back up the left.
  QPainterPath p;
  p.moveTo(12, 2.5);
  p.lineTo(19.5, 5.5);
  p.lineTo(19.5, 11);
  p.cubicTo(19.5, flank, shoulder, foot, 12, 21.5);
  // Mirrors the right curve about x = 12: with the default shoulder of 16.3, its control point
  // sits at 24 - 16.3 = 7.7.
  p.cubicTo(24 - shoulder, foot, 4.5, flank, 4.5, 11);
  p.lineTo(4.5, 5.5);
  p.closeSubpath();
  return p;
}

// The finer kinds' page outline, its corner folded.
void finePage(QPainter& p) {
  QPainterPath path;
  path.moveTo(6, 3);
  path.lineTo(14, 3);
  // The cut from (14, 3) to (19, 8) leaves the folded corner, which the polyline below draws as a
  // crease.
  path.lineTo(19, 8);
  path.lineTo(19, 21);
  path.lineTo(6, 21);
  path.closeSubpath();
  p.drawPath(path);
  p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
}

}  // namespace

void paintAppIcon(QPainter& p, IconKind kind, const QRectF& box, const QColor& color) {
  // save() here and restore() at the end leave the caller's transform, pen and brush unchanged.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.topLeft());
  // Grid units become box units: a 48x48 box scales by 2, so (12, 12) lands 24 in from its
  // top-left corner, and the stroke widens with the scale because the pen is not cosmetic.
  p.scale(box.width() / 24.0, box.height() / 24.0);
  // The thinner stroke goes to every kind declared at or after arrowBackFine in IconKind, so the
  // enum's order decides which kinds count as fine.
  const double stroke = kind >= IconKind::arrowBackFine ? 1.8 : 2.0;
  p.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (kind) {
    case IconKind::copy:
      p.drawRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
      // The back sheet's outline stops at the front sheet's edge instead of crossing it.
      p.drawPolyline(QPolygonF({{16, 8}, {16, 5}, {14, 3}, {6, 3}, {4, 5}, {4, 15}, {6, 17}, {8, 17}}));
      break;
    case IconKind::shield:
      p.drawPath(shieldPath());
      break;
    case IconKind::shieldCheck:
      p.drawPath(shieldPath());
      p.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}));
      break;
    case IconKind::upload:
      p.drawLine(QPointF(12, 15), QPointF(12, 4));
      p.drawPolyline(QPolygonF({{7.5, 8.5}, {12, 4}, {16.5, 8.5}}));
      p.drawPolyline(QPolygonF({{4, 15}, {4, 19}, {5, 20}, {19, 20}, {20, 19}, {20, 15}}));
      break;
    case IconKind::arrowBack:
      p.drawLine(QPointF(19, 12), QPointF(5, 12));
      p.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
      break;
    case IconKind::settings: {
      p.drawEllipse(QPointF(12, 12), 3, 3);
      for (int i = 0; i < 8; ++i) {
        // Eight spokes 45 degrees apart, from radius 6.2 to 8.8: i = 2 gives a = pi/2 and the
        // spoke from (12, 18.2) to (12, 20.8).
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(12 + 6.2 * std::cos(a), 12 + 6.2 * std::sin(a)),
                         QPointF(12 + 8.8 * std::cos(a), 12 + 8.8 * std::sin(a)));
      }
      p.drawEllipse(QPointF(12, 12), 6.2, 6.2);
      break;
    }
    case IconKind::check:
      p.drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}}));
      break;
    case IconKind::close:
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case IconKind::document:
      // The page outline with one-unit bevelled corners and the folded corner at the top right.
      p.drawPolyline(QPolygonF({{14, 3}, {6, 3}, {5, 4}, {5, 20}, {6, 21}, {18, 21}, {19, 20}, {19, 8}, {14, 3}}));
      p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
      p.drawLine(QPointF(9, 13), QPointF(15, 13));
      p.drawLine(QPointF(9, 17), QPointF(15, 17));
      break;
    case IconKind::lock:
      p.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
      // Angles are in sixteenths of a degree; 0 to 180 * 16 is the upper half of the ellipse,
      // which forms the shackle.
      p.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
      break;
    case IconKind::swap:
      p.drawLine(QPointF(4, 8), QPointF(19, 8));
      p.drawPolyline(QPolygonF({{15, 4}, {19, 8}, {15, 12}}));
      p.drawLine(QPointF(20, 16), QPointF(5, 16));
      p.drawPolyline(QPolygonF({{9, 12}, {5, 16}, {9, 20}}));
      break;
    case IconKind::cloudOff: {
      QPainterPath cloud;
      cloud.moveTo(7, 18);
      // The three curves are the cloud's lower-left, top and right bulges; closing the path draws
      // its flat base.
      cloud.cubicTo(3.5, 18, 3, 12.5, 6.5, 12);
      cloud.cubicTo(7, 7, 14, 6, 16, 10);
      cloud.cubicTo(20.5, 10, 21.5, 17, 17.5, 18);
      cloud.closeSubpath();
      p.drawPath(cloud);
      // The slash runs corner to corner across the cloud.
      p.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
    case IconKind::split:
      p.drawRoundedRect(QRectF(4, 3, 16, 7), 1.5, 1.5);
      p.drawRoundedRect(QRectF(4, 14, 16, 7), 1.5, 1.5);
      break;
    case IconKind::scanner:
      // Four corner brackets around a middle scan line.
      p.drawPolyline(P({{3, 8}, {3, 4}, {7, 4}}));
      p.drawPolyline(P({{17, 4}, {21, 4}, {21, 8}}));
      p.drawPolyline(P({{21, 16}, {21, 20}, {17, 20}}));
      p.drawPolyline(P({{7, 20}, {3, 20}, {3, 16}}));
      line(p, 7, 12, 17, 12);
      break;
    case IconKind::pattern:
      p.drawPolyline(P({{8, 5}, {3, 12}, {8, 19}}));
      p.drawPolyline(P({{16, 5}, {21, 12}, {16, 19}}));
      line(p, 13.5, 4.5, 10.5, 19.5);
      break;
    case IconKind::rule:
      line(p, 9, 6, 20, 6);
      line(p, 9, 12, 20, 12);
      line(p, 9, 18, 20, 18);
      p.drawEllipse(QPointF(4.5, 6), 1, 1);
      p.drawEllipse(QPointF(4.5, 12), 1, 1);
      p.drawEllipse(QPointF(4.5, 18), 1, 1);
      break;
    case IconKind::allowlist:
      p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      p.drawPolyline(P({{8, 12}, {11, 15}, {16, 9}}));
      break;
    case IconKind::bolt:
      // drawPolygon with no brush strokes a closed outline only.
      p.drawPolygon(P({{13, 2}, {4, 14}, {12, 14}, {11, 22}, {20, 10}, {12, 10}}));
      break;
    case IconKind::desktop:
      p.drawRoundedRect(QRectF(2.5, 4, 19, 12), 1.5, 1.5);
      line(p, 8, 20, 16, 20);
      line(p, 12, 16, 12, 20);
      break;
    // A ring with three small dots and a larger one standing in for paint wells.
    case IconKind::palette:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawEllipse(QPointF(8, 10), 1, 1);
      p.drawEllipse(QPointF(12, 7.5), 1, 1);
      p.drawEllipse(QPointF(16, 10), 1, 1);
      p.drawEllipse(QPointF(14.5, 15.5), 1.6, 1.6);
      break;
    case IconKind::report:
      p.drawPolygon(P({{8, 3}, {16, 3}, {21, 8}, {21, 16}, {16, 21}, {8, 21}, {3, 16}, {3, 8}}));
      line(p, 12, 7.5, 12, 13);
      // A stroke 0.1 long shows as a dot as wide as the pen, because of the round cap; help and
      // feedback mark their dots the same way.
      line(p, 12, 16.5, 12, 16.6);
      break;
    case IconKind::trash:
      line(p, 4, 6, 20, 6);
      p.drawPolyline(P({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
      p.drawPolyline(P({{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}}));
      line(p, 10, 10, 10, 17);
      line(p, 14, 10, 14, 17);
      break;
    case IconKind::help: {
      p.drawEllipse(QPointF(12, 12), 9, 9);
      QPainterPath q;
      q.moveTo(9.5, 9.5);
      q.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
      q.cubicTo(14.5, 11.5, 12, 11.5, 12, 13.5);
      p.drawPath(q);
      line(p, 12, 17, 12, 17.1);
      break;
    }
    case IconKind::star:
      p.drawPolygon(P({{12, 2.5}, {14.9, 8.6}, {21.5, 9.3}, {16.6, 13.8}, {18, 20.4}, {12, 17.1}, {6, 20.4},
                       {7.4, 13.8}, {2.5, 9.3}, {9.1, 8.6}}));
      break;
    case IconKind::feedback:
      // The polygon's last corner at (3, 21) forms the speech bubble's tail.
      p.drawPolygon(P({{3, 4}, {21, 4}, {21, 17}, {8, 17}, {3, 21}}));
      line(p, 12, 7.5, 12, 11.5);
      line(p, 12, 14, 12, 14.1);
      break;
    case IconKind::licence:
      p.drawPolyline(P({{14, 3}, {6, 3}, {5, 4}, {5, 20}, {6, 21}, {18, 21}, {19, 20}, {19, 8}, {14, 3}}));
      p.drawPolyline(P({{14, 3}, {14, 8}, {19, 8}}));
      line(p, 8.5, 13, 15.5, 13);
      line(p, 8.5, 17, 13, 17);
      break;
    case IconKind::chevron:
      p.drawPolyline(P({{9, 6}, {15, 12}, {9, 18}}));
      break;
    case IconKind::external:
      // The box is left open at its top right, where the arrow from (10, 14) to (21, 3) leaves it.
      p.drawPolyline(P({{18, 13}, {18, 19}, {17, 20}, {5, 20}, {4, 19}, {4, 7}, {5, 6}, {11, 6}}));
      p.drawPolyline(P({{15, 3}, {21, 3}, {21, 9}}));
      line(p, 10, 14, 21, 3);
      break;
    case IconKind::share:
      p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
      p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
      line(p, 8.2, 10.8, 15.8, 6.3);
      line(p, 8.2, 13.2, 15.8, 17.7);
      break;
    case IconKind::mail:
      p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
      p.drawPolyline(P({{3.5, 6}, {12, 13}, {20.5, 6}}));
      break;
    case IconKind::minus:
      line(p, 5, 12, 19, 12);
      break;
    case IconKind::plus:
      line(p, 5, 12, 19, 12);
      line(p, 12, 5, 12, 19);
      break;
    case IconKind::commandKey: {
      QPainterPath q;
      // Four corner loops in one path, with the square between them.
      q.addEllipse(QPointF(6, 6), 3, 3);
      q.addEllipse(QPointF(18, 6), 3, 3);
      q.addEllipse(QPointF(6, 18), 3, 3);
      q.addEllipse(QPointF(18, 18), 3, 3);
      p.drawPath(q);
      p.drawRect(QRectF(9, 9, 6, 6));
      break;
    }
    case IconKind::sun:
      p.drawEllipse(QPointF(12, 12), 4, 4);
      // Eight rays from radius 8 to 10: a diagonal offset of 7.1 and 5.7 on each axis is about
      // 10.04 and 8.06 along the diagonal, matching the straight rays.
      for (const auto& [a, b] : {std::pair{QPointF(12, 2), QPointF(12, 4)}, {QPointF(12, 20), QPointF(12, 22)},
                                 {QPointF(2, 12), QPointF(4, 12)}, {QPointF(20, 12), QPointF(22, 12)},
                                 {QPointF(4.9, 4.9), QPointF(6.3, 6.3)}, {QPointF(17.7, 17.7), QPointF(19.1, 19.1)},
                                 {QPointF(4.9, 19.1), QPointF(6.3, 17.7)}, {QPointF(17.7, 6.3), QPointF(19.1, 4.9)}}) {
        p.drawLine(a, b);
      }
      break;
    case IconKind::moon: {
      QPainterPath disc;
      disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
      QPainterPath bite;
      bite.addEllipse(QPointF(16.5, 8), 7, 7);
      // Subtracting the offset disc leaves a crescent.
      p.drawPath(disc.subtracted(bite));
      break;
    }
    case IconKind::systemMode:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // The brush fills the pie: a start of 90 * 16 (twelve o'clock) and a counter-clockwise span
      // of 180 * 16 fill the left half; the closing restore() clears the brush again.
      p.setBrush(color);
      p.drawPie(QRectF(3, 3, 18, 18), 90 * 16, 180 * 16);
      break;
    case IconKind::arrowBackFine:
      p.drawLine(QPointF(19, 12), QPointF(5, 12));
      p.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
      break;
    case IconKind::settingsFine: {
      // A gear: eight square teeth on a ring, and the hub.
      QPolygonF gear;
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // Each tooth takes four vertices, the base pair at ±0.30 rad on radius 6.6 and the tip
        // pair at ±0.16 rad on radius 9.2, 32 in all; for i = 0 the first vertex is about (18.31,
        // 10.05) and the second about (21.08, 10.53).
        for (double da : {-0.30, -0.16, 0.16, 0.30}) {
          const double r = (da == -0.30 || da == 0.30) ? 6.6 : 9.2;
          gear << QPointF(12 + r * std::cos(a + da), 12 + r * std::sin(a + da));
        }
      }
      p.drawPolygon(gear);
      p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
      break;
    }
    case IconKind::uploadFine:
      p.drawLine(QPointF(12, 15), QPointF(12, 4));
      p.drawPolyline(QPolygonF({{7, 9}, {12, 4}, {17, 9}}));
      p.drawPolyline(QPolygonF({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
      break;
    case IconKind::shieldCheckFine:
      // A fuller foot than the default shield: control points 16, 16 and 19.5 instead of 15.8,
      // 16.3 and 19.6.
      p.drawPath(shieldPath(16, 16, 19.5));
      p.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}));
      break;
    case IconKind::lockFine:
      p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
      p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
      // The arc's rectangle has its centre line at y = 9 and the body starts at 10, so these short
      // uprights join the shackle to the body.
      p.drawLine(QPointF(8, 9), QPointF(8, 10));
      p.drawLine(QPointF(16, 9), QPointF(16, 10));
      break;
    case IconKind::home:
      // The roof, then the walls starting a little below its eaves, then the door.
      p.drawPolyline(QPolygonF({{3, 11}, {12, 3.5}, {21, 11}}));
      p.drawPolyline(QPolygonF({{5.5, 9.5}, {5.5, 20}, {18.5, 20}, {18.5, 9.5}}));
      p.drawRect(QRectF(10, 14, 4, 6));
      break;
    case IconKind::folder: {
      QPainterPath path;
      path.moveTo(3, 6);
      path.lineTo(9, 6);
      // The step from (9, 6) to (11, 8) is the folder's tab.
      path.lineTo(11, 8);
      path.lineTo(21, 8);
      path.lineTo(21, 19);
      path.lineTo(3, 19);
      path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case IconKind::error:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 7), QPointF(12, 13));
      // drawPoint with the round-cap pen gives a dot as wide as the stroke.
      p.drawPoint(QPointF(12, 16.5));
      break;
    case IconKind::info:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 11), QPointF(12, 17));
      p.drawPoint(QPointF(12, 7.5));
      break;
    case IconKind::copyFine:
      p.drawRoundedRect(QRectF(9, 9, 11, 12), 2, 2);
      p.drawPolyline(QPolygonF({{15, 5.5}, {15, 3}, {4, 3}, {4, 16}, {6.5, 16}}));
      break;
    case IconKind::checkCircle:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawPolyline(QPolygonF({{8, 12}, {11, 15}, {16.5, 9.5}}));
      break;
    case IconKind::checklist:
      p.drawPolyline(QPolygonF({{3, 6}, {5, 8}, {8, 4.5}}));
      p.drawPolyline(QPolygonF({{3, 15}, {5, 17}, {8, 13.5}}));
      p.drawLine(QPointF(11, 6.5), QPointF(21, 6.5));
      p.drawLine(QPointF(11, 15.5), QPointF(21, 15.5));
      break;
    case IconKind::search:
      p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
      p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
      break;
    case IconKind::chevronLeft:
      p.drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
      break;
    case IconKind::chevronRight:
      p.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
      break;
    case IconKind::chevronDown:
      p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}}));
      break;
    case IconKind::documentFine:
      finePage(p);
      p.drawLine(QPointF(9, 12), QPointF(16, 12));
      p.drawLine(QPointF(9, 16), QPointF(16, 16));
      break;
    case IconKind::pdf:
      finePage(p);
      // save() and restore() keep the pen-less fill from reaching later drawing; the filled block
      // sits in the lower half of the page.
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawRoundedRect(QRectF(7.5, 12, 10, 6), 1.2, 1.2);
      p.restore();
      break;
    case IconKind::article:
      p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      p.drawLine(QPointF(8, 8), QPointF(16, 8));
      p.drawLine(QPointF(8, 12), QPointF(16, 12));
      p.drawLine(QPointF(8, 16), QPointF(13, 16));
      break;
    case IconKind::code:
      p.drawPolyline(QPolygonF({{8, 7}, {3, 12}, {8, 17}}));
      p.drawPolyline(QPolygonF({{16, 7}, {21, 12}, {16, 17}}));
      p.drawLine(QPointF(13.5, 5), QPointF(10.5, 19));
      break;
    case IconKind::book:
      p.drawPolyline(QPolygonF({{12, 6}, {12, 20}}));
      // The spine first, then one closed polyline for both open pages.
      p.drawPolyline(QPolygonF({{12, 6}, {7, 4.5}, {3, 5}, {3, 18.5}, {7, 18}, {12, 20}, {17, 18}, {21, 18.5},
                                {21, 5}, {17, 4.5}, {12, 6}}));
      break;
    case IconKind::table:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
      p.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
      p.drawLine(QPointF(10, 4), QPointF(10, 20));
      break;
    case IconKind::image:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawEllipse(QPointF(8.5, 9), 1.6, 1.6);
      // A sun dot and a zigzag of hills inside the frame.
      p.drawPolyline(QPolygonF({{3.5, 18}, {9, 13}, {13, 16.5}, {16, 13.5}, {20.5, 18}}));
      break;
    case IconKind::file:
      finePage(p);
      break;
    case IconKind::data:
      // A cylinder: the full top ellipse, two sides, and the lower halves (180 to 360 degrees) of
      // two more ellipses for the middle band and the base.
      p.drawEllipse(QRectF(5, 3, 14, 5));
      p.drawLine(QPointF(5, 5.5), QPointF(5, 18.5));
      p.drawLine(QPointF(19, 5.5), QPointF(19, 18.5));
      p.drawArc(QRectF(5, 9.5, 14, 5), 180 * 16, 180 * 16);
      p.drawArc(QRectF(5, 16, 14, 5), 180 * 16, 180 * 16);
      break;
    case IconKind::exportShare:
      p.drawPolyline(QPolygonF({{8, 8}, {12, 4}, {16, 8}}));
      p.drawLine(QPointF(12, 4), QPointF(12, 15));
      p.drawPolyline(QPolygonF({{7, 11}, {5, 11}, {5, 20}, {19, 20}, {19, 11}, {17, 11}}));
      break;
    case IconKind::compress:
      p.drawPolyline(QPolygonF({{8, 3}, {12, 7}, {16, 3}}));
      p.drawPolyline(QPolygonF({{8, 21}, {12, 17}, {16, 21}}));
      p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
      p.drawLine(QPointF(4, 13.5), QPointF(20, 13.5));
      break;
    case IconKind::gavel:
      p.save();
      // Head and handle are drawn in a frame turned 45 degrees about the centre; restoring first
      // keeps the base line level.
      p.translate(12, 12);
      p.rotate(-45);
      p.drawRoundedRect(QRectF(-6, -8, 12, 5), 1, 1);
      p.drawLine(QPointF(0, -3), QPointF(0, 9));
      p.restore();
      p.drawLine(QPointF(12, 21), QPointF(21, 21));
      break;
    case IconKind::terminal:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawPolyline(QPolygonF({{7, 9}, {10, 12}, {7, 15}}));
      p.drawLine(QPointF(12, 15), QPointF(17, 15));
      break;
    case IconKind::globe:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawEllipse(QRectF(8, 3, 8, 18));
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      break;
    case IconKind::edit:
      // The pencil's outline, closed back at its tip, with a crossing line marking its ferrule.
      p.drawPolyline(QPolygonF({{4, 20}, {4.5, 16}, {15.5, 5}, {19, 8.5}, {8, 19.5}, {4, 20}}));
      p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
      break;
    case IconKind::tokens:
      p.drawEllipse(QPointF(9, 9), 5, 5);
      p.drawEllipse(QPointF(15, 15), 5, 5);
      break;
    case IconKind::splitFine:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawLine(QPointF(12, 4), QPointF(12, 20));
      break;
    case IconKind::eye:
      p.drawPolyline(QPolygonF({{2.5, 12}, {6, 7.5}, {12, 5.5}, {18, 7.5}, {21.5, 12}, {18, 16.5}, {12, 18.5},
                                {6, 16.5}, {2.5, 12}}));
      p.drawEllipse(QPointF(12, 12), 3, 3);
      break;
    case IconKind::boltFine:
      p.drawPolygon(QPolygonF({{13, 2.5}, {5, 13.5}, {11, 13.5}, {10, 21.5}, {19, 10}, {13, 10}}));
      break;
    case IconKind::memory:
      p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
      p.drawRect(QRectF(9, 9, 6, 6));
      // Three pins on each of the four sides, at 9, 12 and 15, twelve in all.
      for (double x : {9.0, 12.0, 15.0}) {
        p.drawLine(QPointF(x, 2.5), QPointF(x, 5));
        p.drawLine(QPointF(x, 19), QPointF(x, 21.5));
        p.drawLine(QPointF(2.5, x), QPointF(5, x));
        p.drawLine(QPointF(19, x), QPointF(21.5, x));
      }
      break;
    case IconKind::network:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // One diagonal from (5.6, 5.6) to (18.4, 18.4); 6.4 * sqrt 2 is about 9.05, so it ends about
      // on the circle of radius 9.
      p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
      break;
    }
  p.restore();
}

QPixmap appIconPixmap(IconKind kind, const QColor& color, int size, qreal devicePixelRatio) {
  // The pixmap holds size x devicePixelRatio physical pixels but is painted in logical units: size
  // 24 at ratio 2 is 48x48 pixels drawn into a 24x24 box.
  QPixmap pixmap(QSize(size, size) * devicePixelRatio);
  pixmap.setDevicePixelRatio(devicePixelRatio);
  // Filled transparent first, so that only the strokes are opaque.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  // The colour passes through AppColors::iconInk before painting.
  paintAppIcon(painter, kind, QRectF(0, 0, size, size), AppColors::iconInk(color));
  return pixmap;
}

QIcon appIcon(IconKind kind, const QColor& asked, int size) {
  const QColor color = AppColors::iconInk(asked);
  QColor dim = color;
  // Disabled pixmaps use the same ink at 35 percent opacity.
  dim.setAlphaF(0.35f);
  QIcon icon;
  // Four pixmaps in all, normal and disabled at scales 1 and 2, so QIcon can pick one for the
  // screen's ratio.
  for (const qreal scale : {1.0, 2.0}) {
    icon.addPixmap(appIconPixmap(kind, color, size, scale), QIcon::Normal);
    icon.addPixmap(appIconPixmap(kind, dim, size, scale), QIcon::Disabled);
  }
  return icon;
}

}  // namespace pellorin
