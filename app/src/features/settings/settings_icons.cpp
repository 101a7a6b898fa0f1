/*
 * Paints the settings' line icons on a 24-unit grid scaled into any box, reusing the shell's
 * drawing for icons it already has, and renders them into QIcons at one and two times pixel
 * density. paintSettingsIcon does the drawing; settingsIcon wraps it in pixmaps.
 */
#include "features/settings/settings_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "kit/views/app_icons.h"

namespace pellorin::settings {
namespace {

using P = QPolygonF;

// Draws one segment; a shorthand for the many straight strokes below.
void line(QPainter& p, double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

}  // namespace

void paintSettingsIcon(QPainter& p, SettingsIcon icon, const QRectF& box, const QColor& color) {
  // Icons the shell already draws keep one look across the application.
  switch (icon) {
    // These return at once with the shell's drawing and never reach the grid setup below.
    case SettingsIcon::cloudOff: return paintAppIcon(p, IconKind::cloudOff, box, color);
    case SettingsIcon::copy: return paintAppIcon(p, IconKind::copy, box, color);
    case SettingsIcon::privacy: return paintAppIcon(p, IconKind::shieldCheck, box, color);
    case SettingsIcon::document: return paintAppIcon(p, IconKind::document, box, color);
    case SettingsIcon::back: return paintAppIcon(p, IconKind::arrowBack, box, color);
    case SettingsIcon::engine: return paintAppIcon(p, IconKind::settings, box, color);
    default: break;
  }
  // save and restore keep the caller's transform, pen and brush untouched, including the brush
  // systemMode sets.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(box.topLeft());
  // Maps the 24-unit grid onto the box: an 18 px box scales by 0.75, so the 2-unit pen draws 1.5
  // px wide.
  p.scale(box.width() / 24.0, box.height() / 24.0);
  // Round caps and joins soften corners and let very short segments show as dots.
  p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  switch (icon) {
    case SettingsIcon::split:
      p.drawRoundedRect(QRectF(4, 3, 16, 7), 1.5, 1.5);
      p.drawRoundedRect(QRectF(4, 14, 16, 7), 1.5, 1.5);
      break;
    case SettingsIcon::scanner:
      p.drawPolyline(P({{3, 8}, {3, 4}, {7, 4}}));
      p.drawPolyline(P({{17, 4}, {21, 4}, {21, 8}}));
      p.drawPolyline(P({{21, 16}, {21, 20}, {17, 20}}));
      p.drawPolyline(P({{7, 20}, {3, 20}, {3, 16}}));
      line(p, 7, 12, 17, 12);
      break;
    case SettingsIcon::pattern:
      p.drawPolyline(P({{8, 5}, {3, 12}, {8, 19}}));
      p.drawPolyline(P({{16, 5}, {21, 12}, {16, 19}}));
      // The slanted stroke between the two angle brackets.
      line(p, 13.5, 4.5, 10.5, 19.5);
      break;
    case SettingsIcon::rule:
      line(p, 9, 6, 20, 6);
      line(p, 9, 12, 20, 12);
      line(p, 9, 18, 20, 18);
      p.drawEllipse(QPointF(4.5, 6), 1, 1);
      p.drawEllipse(QPointF(4.5, 12), 1, 1);
      p.drawEllipse(QPointF(4.5, 18), 1, 1);
      break;
    case SettingsIcon::allowlist:
      p.drawRoundedRect(QRectF(4, 3, 16, 18), 2, 2);
      p.drawPolyline(P({{8, 12}, {11, 15}, {16, 9}}));
      break;
    case SettingsIcon::bolt:
      p.drawPolygon(P({{13, 2}, {4, 14}, {12, 14}, {11, 22}, {20, 10}, {12, 10}}));
      break;
    case SettingsIcon::desktop:
      p.drawRoundedRect(QRectF(2.5, 4, 19, 12), 1.5, 1.5);
      line(p, 8, 20, 16, 20);
      line(p, 12, 16, 12, 20);
      break;
    case SettingsIcon::palette:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      p.drawEllipse(QPointF(8, 10), 1, 1);
      p.drawEllipse(QPointF(12, 7.5), 1, 1);
      p.drawEllipse(QPointF(16, 10), 1, 1);
      p.drawEllipse(QPointF(14.5, 15.5), 1.6, 1.6);
      break;
    case SettingsIcon::report:
      // An eight-sided outline with a stroke and, below it, a dot.
      p.drawPolygon(P({{8, 3}, {16, 3}, {21, 8}, {21, 16}, {16, 21}, {8, 21}, {3, 16}, {3, 8}}));
      line(p, 12, 7.5, 12, 13);
      // A segment 0.1 units long: the round cap turns it into a dot the pen's width across.
      line(p, 12, 16.5, 12, 16.6);
      break;
    case SettingsIcon::trash:
      line(p, 4, 6, 20, 6);
      p.drawPolyline(P({{9, 6}, {9, 3.5}, {15, 3.5}, {15, 6}}));
      p.drawPolyline(P({{6, 6}, {7, 20.5}, {17, 20.5}, {18, 6}}));
      line(p, 10, 10, 10, 17);
      line(p, 14, 10, 14, 17);
      break;
    case SettingsIcon::help: {
      p.drawEllipse(QPointF(12, 12), 9, 9);
      QPainterPath q;
      q.moveTo(9.5, 9.5);
      q.cubicTo(9.5, 6.5, 14.5, 6.5, 14.5, 9.5);
      q.cubicTo(14.5, 11.5, 12, 11.5, 12, 13.5);
      p.drawPath(q);
      // The question mark's dot, drawn the same way as in report.
      line(p, 12, 17, 12, 17.1);
      break;
    }
    case SettingsIcon::star:
      // Ten points alternating between the outer and inner corners of a five-pointed star.
      p.drawPolygon(P({{12, 2.5}, {14.9, 8.6}, {21.5, 9.3}, {16.6, 13.8}, {18, 20.4}, {12, 17.1}, {6, 20.4},
                       {7.4, 13.8}, {2.5, 9.3}, {9.1, 8.6}}));
      break;
    case SettingsIcon::feedback:
      p.drawPolygon(P({{3, 4}, {21, 4}, {21, 17}, {8, 17}, {3, 21}}));
      line(p, 12, 7.5, 12, 11.5);
      line(p, 12, 14, 12, 14.1);
      break;
    case SettingsIcon::licence:
      // A page outline whose top-right corner is cut off, with the folded corner drawn next.
      p.drawPolyline(P({{14, 3}, {6, 3}, {5, 4}, {5, 20}, {6, 21}, {18, 21}, {19, 20}, {19, 8}, {14, 3}}));
      p.drawPolyline(P({{14, 3}, {14, 8}, {19, 8}}));
      line(p, 8.5, 13, 15.5, 13);
      line(p, 8.5, 17, 13, 17);
      break;
    case SettingsIcon::chevron:
      p.drawPolyline(P({{9, 6}, {15, 12}, {9, 18}}));
      break;
    case SettingsIcon::external:
      p.drawPolyline(P({{18, 13}, {18, 19}, {17, 20}, {5, 20}, {4, 19}, {4, 7}, {5, 6}, {11, 6}}));
      p.drawPolyline(P({{15, 3}, {21, 3}, {21, 9}}));
      line(p, 10, 14, 21, 3);
      break;
    case SettingsIcon::share:
      p.drawEllipse(QPointF(18, 5), 2.5, 2.5);
      p.drawEllipse(QPointF(6, 12), 2.5, 2.5);
      p.drawEllipse(QPointF(18, 19), 2.5, 2.5);
      line(p, 8.2, 10.8, 15.8, 6.3);
      line(p, 8.2, 13.2, 15.8, 17.7);
      break;
    case SettingsIcon::mail:
      p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
      // The envelope flap, meeting below the top edge at the centre.
      p.drawPolyline(P({{3.5, 6}, {12, 13}, {20.5, 6}}));
      break;
    case SettingsIcon::minus:
      line(p, 5, 12, 19, 12);
      break;
    case SettingsIcon::plus:
      line(p, 5, 12, 19, 12);
      line(p, 12, 5, 12, 19);
      break;
    case SettingsIcon::commandKey: {
      QPainterPath q;
      q.addEllipse(QPointF(6, 6), 3, 3);
      q.addEllipse(QPointF(18, 6), 3, 3);
      q.addEllipse(QPointF(6, 18), 3, 3);
      q.addEllipse(QPointF(18, 18), 3, 3);
      p.drawPath(q);
      // The square joins the four rings at their inner sides.
      p.drawRect(QRectF(9, 9, 6, 6));
      break;
    }
    case SettingsIcon::sun:
      p.drawEllipse(QPointF(12, 12), 4, 4);
      // Eight short rays around the core, four along the axes and four diagonal.
      for (const auto& [a, b] : {std::pair{QPointF(12, 2), QPointF(12, 4)}, {QPointF(12, 20), QPointF(12, 22)},
                                 {QPointF(2, 12), QPointF(4, 12)}, {QPointF(20, 12), QPointF(22, 12)},
                                 {QPointF(4.9, 4.9), QPointF(6.3, 6.3)}, {QPointF(17.7, 17.7), QPointF(19.1, 19.1)},
                                 {QPointF(4.9, 19.1), QPointF(6.3, 17.7)}, {QPointF(17.7, 6.3), QPointF(19.1, 4.9)}}) {
        p.drawLine(a, b);
      }
      break;
    case SettingsIcon::moon: {
      QPainterPath disc;
      disc.addEllipse(QPointF(12, 12), 8.5, 8.5);
      QPainterPath bite;
      bite.addEllipse(QPointF(16.5, 8), 7, 7);
      // Subtracting the offset circle from the disc leaves a crescent.
      p.drawPath(disc.subtracted(bite));
      break;
    }
    case SettingsIcon::systemMode:
      p.drawEllipse(QPointF(12, 12), 9, 9);
      // The fill colour makes the pie solid; the restore below resets the brush.
      p.setBrush(color);
      // Angles are in sixteenths of a degree: start at 90°, the top, and sweep 180° anticlockwise,
      // filling the left half.
      p.drawPie(QRectF(3, 3, 18, 18), 90 * 16, 180 * 16);
      break;
    // Icons with no case here draw nothing.
    default:
      break;
  }
  p.restore();
}

// Renders one pixmap per scale: size 20 gives 20 and 40 pixel pixmaps, both painted in the same
// 20-unit logical box through the device pixel ratio, so QIcon can pick the sharper one on dense
// screens.
QIcon settingsIcon(SettingsIcon icon, const QColor& color, int size) {
  QIcon out;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(size * scale, size * scale);
    pixmap.setDevicePixelRatio(scale);
    // Cleared to transparent first, since a new pixmap's contents are undefined.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSettingsIcon(painter, icon, QRectF(0, 0, size, size), color);
    // The painter must finish before the pixmap is added to the icon.
    painter.end();
    out.addPixmap(pixmap);
  }
  return out;
}

}  // namespace pellorin::settings
