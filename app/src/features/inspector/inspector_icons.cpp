/*
 * Draws the application's line icons by hand with QPainter instead of loading image files.
 * drawGlyph paints one glyph on a 24 x 24 unit grid, glyphPixmap scales that grid to a requested
 * logical size at a given device pixel ratio, and glyphIcon builds a QIcon from a normal and a
 * dimmed disabled pixmap. Every glyph shares one colour and pen, so callers change its look only
 * through colour and size.
 */
#include "features/inspector/inspector_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace pellorin {
namespace {

// Every glyph is drawn on a 24 x 24 grid with a 1.8 wide round pen.
void drawGlyph(QPainter& p, Glyph g, const QColor& c) {
  // Round caps and joins let polylines meet smoothly and turn drawPoint into a round dot of the
  // pen's width, which the error and info glyphs rely on.
  QPen pen(c, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // With no brush every closed shape is an outline unless a case sets a brush itself, as pdf does.
  p.setBrush(Qt::NoBrush);
  // Page outline whose top right corner is cut from (14,3) to (19,8); with fold, the dog-ear lines
  // are added along that cut.
  auto page = [&](bool fold) {
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(14, 3);
    path.lineTo(19, 8);
    path.lineTo(19, 21);
    path.lineTo(6, 21);
    path.closeSubpath();
    p.drawPath(path);
    if (fold) p.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
  };
  // Flat-topped shield peaked at (12,2.5), whose sides curve down in two cubic segments to the
  // point at (12,21.5).
  auto shield = [&] {
    QPainterPath path;
    path.moveTo(12, 2.5);
    path.lineTo(19.5, 5.5);
    path.lineTo(19.5, 11);
    path.cubicTo(19.5, 16, 16, 19.5, 12, 21.5);
    path.cubicTo(8, 19.5, 4.5, 16, 4.5, 11);
    path.lineTo(4.5, 5.5);
    path.closeSubpath();
    p.drawPath(path);
  };
  switch (g) {
    case Glyph::back:
      p.drawLine(QPointF(19, 12), QPointF(5, 12));
      p.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
      break;
    case Glyph::settings: {
      // A gear: eight square teeth on a ring, and the hub.
      QPolygonF gear;
      // Each tooth adds four points at angle a = i·45°: on the ring at radius 6.6 at a±0.30 rad,
      // and on the tip at radius 9.2 at a±0.16 rad. For i = 0 the tooth runs from about
      // (18.3,10.0) out to (21.1,10.5) and (21.1,13.5), then back to (18.3,14.0); the polygon's
      // straight edges between teeth form the ring.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        for (double da : {-0.30, -0.16, 0.16, 0.30}) {
          const double r = (da == -0.30 || da == 0.30) ? 6.6 : 9.2;
          gear << QPointF(12 + r * std::cos(a + da), 12 + r * std::sin(a + da));
        }
      }
      p.drawPolygon(gear);
      p.drawEllipse(QPointF(12, 12), 2.8, 2.8);
      break;
    }
    case Glyph::upload:
      p.drawLine(QPointF(12, 15), QPointF(12, 4));
      p.drawPolyline(QPolygonF({{7, 9}, {12, 4}, {17, 9}}));
      p.drawPolyline(QPolygonF({{4, 15}, {4, 20}, {20, 20}, {20, 15}}));
      break;
    case Glyph::shield:
      shield();
      p.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}));
      break;
    case Glyph::lock:
      p.drawRoundedRect(QRectF(5, 10, 14, 11), 2, 2);
      // Angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the ellipse
      // centred at (12,9); the two short lines join its ends at (8,9) and (16,9) to the body top
      // at y = 10.
      p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
      p.drawLine(QPointF(8, 9), QPointF(8, 10));
      p.drawLine(QPointF(16, 9), QPointF(16, 10));
      break;
    case Glyph::home:
      p.drawPolyline(QPolygonF({{3, 11}, {12, 3.5}, {21, 11}}));
      p.drawPolyline(QPolygonF({{5.5, 9.5}, {5.5, 20}, {18.5, 20}, {18.5, 9.5}}));
      p.drawRect(QRectF(10, 14, 4, 6));
      break;
    case Glyph::folder: {
      QPainterPath path;
      path.moveTo(3, 6);
      path.lineTo(9, 6);
      path.lineTo(11, 8);
      path.lineTo(21, 8);
      path.lineTo(21, 19);
      path.lineTo(3, 19);
      path.closeSubpath();
      p.drawPath(path);
      break;
    }
    case Glyph::error:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 7), QPointF(12, 13));
      // Exclamation mark: the round-capped point is the dot below the stroke; info reverses this
      // into an i with the dot on top.
      p.drawPoint(QPointF(12, 16.5));
      break;
    case Glyph::info:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawLine(QPointF(12, 11), QPointF(12, 17));
      p.drawPoint(QPointF(12, 7.5));
      break;
    case Glyph::copy:
      p.drawRoundedRect(QRectF(9, 9, 11, 12), 2, 2);
      // The back sheet is an open outline that stops short of the front sheet at (9,9), leaving a
      // gap instead of crossing behind it.
      p.drawPolyline(QPolygonF({{15, 5.5}, {15, 3}, {4, 3}, {4, 16}, {6.5, 16}}));
      break;
    case Glyph::check:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawPolyline(QPolygonF({{8, 12}, {11, 15}, {16.5, 9.5}}));
      break;
    case Glyph::checklist:
      p.drawPolyline(QPolygonF({{3, 6}, {5, 8}, {8, 4.5}}));
      p.drawPolyline(QPolygonF({{3, 15}, {5, 17}, {8, 13.5}}));
      p.drawLine(QPointF(11, 6.5), QPointF(21, 6.5));
      p.drawLine(QPointF(11, 15.5), QPointF(21, 15.5));
      break;
    case Glyph::search:
      p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
      p.drawLine(QPointF(15, 15), QPointF(20.5, 20.5));
      break;
    case Glyph::chevronLeft:
      p.drawPolyline(QPolygonF({{15, 5}, {8, 12}, {15, 19}}));
      break;
    case Glyph::chevronRight:
      p.drawPolyline(QPolygonF({{9, 5}, {16, 12}, {9, 19}}));
      break;
    case Glyph::chevronDown:
      p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}}));
      break;
    case Glyph::document:
      page(true);
      p.drawLine(QPointF(9, 12), QPointF(16, 12));
      p.drawLine(QPointF(9, 16), QPointF(16, 16));
      break;
    case Glyph::pdf:
      page(true);
      // save/restore confines the penless, filled state to the label band, so the painter's pen
      // and empty brush are back afterwards.
      p.save();
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRoundedRect(QRectF(7.5, 12, 10, 6), 1.2, 1.2);
      p.restore();
      break;
    case Glyph::article:
      p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      p.drawLine(QPointF(8, 8), QPointF(16, 8));
      p.drawLine(QPointF(8, 12), QPointF(16, 12));
      p.drawLine(QPointF(8, 16), QPointF(13, 16));
      break;
    case Glyph::code:
      p.drawPolyline(QPolygonF({{8, 7}, {3, 12}, {8, 17}}));
      p.drawPolyline(QPolygonF({{16, 7}, {21, 12}, {16, 17}}));
      p.drawLine(QPointF(13.5, 5), QPointF(10.5, 19));
      break;
    case Glyph::book:
      p.drawPolyline(QPolygonF({{12, 6}, {12, 20}}));
      p.drawPolyline(QPolygonF({{12, 6}, {7, 4.5}, {3, 5}, {3, 18.5}, {7, 18}, {12, 20}, {17, 18}, {21, 18.5},
                                {21, 5}, {17, 4.5}, {12, 6}}));
      break;
    case Glyph::table:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
      p.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
      p.drawLine(QPointF(10, 4), QPointF(10, 20));
      break;
    case Glyph::image:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawEllipse(QPointF(8.5, 9), 1.6, 1.6);
      p.drawPolyline(QPolygonF({{3.5, 18}, {9, 13}, {13, 16.5}, {16, 13.5}, {20.5, 18}}));
      break;
    case Glyph::file:
      page(true);
      break;
    case Glyph::data:
      // Cylinder: a full top ellipse, two sides and two lower half arcs (start 180°, span 180°, in
      // sixteenths), the middle arc marking a band and the last one the base.
      p.drawEllipse(QRectF(5, 3, 14, 5));
      p.drawLine(QPointF(5, 5.5), QPointF(5, 18.5));
      p.drawLine(QPointF(19, 5.5), QPointF(19, 18.5));
      p.drawArc(QRectF(5, 9.5, 14, 5), 180 * 16, 180 * 16);
      p.drawArc(QRectF(5, 16, 14, 5), 180 * 16, 180 * 16);
      break;
    case Glyph::exportShare:
      p.drawPolyline(QPolygonF({{8, 8}, {12, 4}, {16, 8}}));
      p.drawLine(QPointF(12, 4), QPointF(12, 15));
      p.drawPolyline(QPolygonF({{7, 11}, {5, 11}, {5, 20}, {19, 20}, {19, 11}, {17, 11}}));
      break;
    case Glyph::compress:
      p.drawPolyline(QPolygonF({{8, 3}, {12, 7}, {16, 3}}));
      p.drawPolyline(QPolygonF({{8, 21}, {12, 17}, {16, 21}}));
      p.drawLine(QPointF(4, 10.5), QPointF(20, 10.5));
      p.drawLine(QPointF(4, 13.5), QPointF(20, 13.5));
      break;
    case Glyph::gavel:
      p.save();
      // Head and handle are drawn in a frame rotated 45° about the grid centre; restore returns to
      // the plain grid for the base line.
      p.translate(12, 12);
      p.rotate(-45);
      p.drawRoundedRect(QRectF(-6, -8, 12, 5), 1, 1);
      p.drawLine(QPointF(0, -3), QPointF(0, 9));
      p.restore();
      p.drawLine(QPointF(12, 21), QPointF(21, 21));
      break;
    case Glyph::terminal:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawPolyline(QPolygonF({{7, 9}, {10, 12}, {7, 15}}));
      p.drawLine(QPointF(12, 15), QPointF(17, 15));
      break;
    case Glyph::globe:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // A narrow ellipse serves as the meridian and the line as the equator, inside the outline of
      // radius 9.
      p.drawEllipse(QRectF(8, 3, 8, 18));
      p.drawLine(QPointF(3, 12), QPointF(21, 12));
      break;
    case Glyph::edit:
      p.drawPolyline(QPolygonF({{4, 20}, {4.5, 16}, {15.5, 5}, {19, 8.5}, {8, 19.5}, {4, 20}}));
      p.drawLine(QPointF(13, 7.5), QPointF(16.5, 11));
      break;
    case Glyph::tokens:
      p.drawEllipse(QPointF(9, 9), 5, 5);
      p.drawEllipse(QPointF(15, 15), 5, 5);
      break;
    case Glyph::split:
      p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
      p.drawLine(QPointF(12, 4), QPointF(12, 20));
      break;
    case Glyph::eye:
      p.drawPolyline(QPolygonF({{2.5, 12}, {6, 7.5}, {12, 5.5}, {18, 7.5}, {21.5, 12}, {18, 16.5}, {12, 18.5},
                                {6, 16.5}, {2.5, 12}}));
      p.drawEllipse(QPointF(12, 12), 3, 3);
      break;
    case Glyph::bolt:
      // Drawn as one closed polygon; with no brush the bolt stays an outline.
      p.drawPolygon(QPolygonF({{13, 2.5}, {5, 13.5}, {11, 13.5}, {10, 21.5}, {19, 10}, {13, 10}}));
      break;
    case Glyph::memory:
      p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
      p.drawRect(QRectF(9, 9, 6, 6));
      // Each value is the x of a top and a bottom pin and the y of a left and a right pin, giving
      // three pins per side that reach 2.5 units out from the body's edges at 5 and 19.
      for (double x : {9.0, 12.0, 15.0}) {
        p.drawLine(QPointF(x, 2.5), QPointF(x, 5));
        p.drawLine(QPointF(x, 19), QPointF(x, 21.5));
        p.drawLine(QPointF(2.5, x), QPointF(5, x));
        p.drawLine(QPointF(19, x), QPointF(21.5, x));
      }
      break;
    case Glyph::network:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // The slash ends near 12 ± 9·cos 45° ≈ 12 ± 6.4, so both ends meet the circle.
      p.drawLine(QPointF(5.6, 5.6), QPointF(18.4, 18.4));
      break;
  }
}

}  // namespace

QPixmap glyphPixmap(Glyph glyph, const QColor& color, int size, qreal dpr) {
  // The pixmap has size × dpr device pixels but, with its ratio set, a logical size of size; e.g.
  // size 18 at dpr 2 gives 36 × 36 pixels.
  QPixmap pm(QSize(size, size) * dpr);
  pm.setDevicePixelRatio(dpr);
  // A new QPixmap's contents are undefined, so the fill keeps everything outside the strokes
  // transparent.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Maps the 24 unit grid onto the logical size and scales the pen with it: at size 18 the factor
  // is 0.75 and the 1.8 pen becomes 1.35 logical pixels.
  p.scale(size / 24.0, size / 24.0);
  drawGlyph(p, glyph, color);
  return pm;
}

QIcon glyphIcon(Glyph glyph, const QColor& color, int size) {
  QIcon icon;
  icon.addPixmap(glyphPixmap(glyph, color, size), QIcon::Normal);
  QColor dim = color;
  // The disabled state is the same glyph at 35% opacity of the given colour, so a disabled icon
  // keeps its hue.
  dim.setAlphaF(0.35f);
  icon.addPixmap(glyphPixmap(glyph, dim, size), QIcon::Disabled);
  return icon;
}

}  // namespace pellorin
