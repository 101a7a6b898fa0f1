#include "kit/views/app_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace pellorin {
namespace {

// Icons are drawn on a 24-unit grid, like the usual line-icon sets.
QPainterPath shieldPath() {
  QPainterPath p;
  p.moveTo(12, 2.5);
  p.lineTo(19.5, 5.5);
  p.lineTo(19.5, 11);
  p.cubicTo(19.5, 15.8, 16.3, 19.6, 12, 21.5);
  p.cubicTo(7.7, 19.6, 4.5, 15.8, 4.5, 11);
  p.lineTo(4.5, 5.5);
  p.closeSubpath();
  return p;
}

}  // namespace

void paintAppIcon(QPainter& painter, IconKind kind, const QRectF& box, const QColor& color) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.topLeft());
  painter.scale(box.width() / 24.0, box.height() / 24.0);
  QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (kind) {
    case IconKind::copy:
      painter.drawRoundedRect(QRectF(8, 8, 12, 13), 2, 2);
      painter.drawPolyline(QPolygonF({{16, 8}, {16, 5}, {14, 3}, {6, 3}, {4, 5}, {4, 15}, {6, 17}, {8, 17}}));
      break;
    case IconKind::shield:
      painter.drawPath(shieldPath());
      break;
    case IconKind::shieldCheck:
      painter.drawPath(shieldPath());
      painter.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.5, 9.5}}));
      break;
    case IconKind::upload:
      painter.drawLine(QPointF(12, 15), QPointF(12, 4));
      painter.drawPolyline(QPolygonF({{7.5, 8.5}, {12, 4}, {16.5, 8.5}}));
      painter.drawPolyline(QPolygonF({{4, 15}, {4, 19}, {5, 20}, {19, 20}, {20, 19}, {20, 15}}));
      break;
    case IconKind::arrowBack:
      painter.drawLine(QPointF(19, 12), QPointF(5, 12));
      painter.drawPolyline(QPolygonF({{11, 6}, {5, 12}, {11, 18}}));
      break;
    case IconKind::settings: {
      painter.drawEllipse(QPointF(12, 12), 3, 3);
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        painter.drawLine(QPointF(12 + 6.2 * std::cos(a), 12 + 6.2 * std::sin(a)),
                         QPointF(12 + 8.8 * std::cos(a), 12 + 8.8 * std::sin(a)));
      }
      painter.drawEllipse(QPointF(12, 12), 6.2, 6.2);
      break;
    }
    case IconKind::check:
      painter.drawPolyline(QPolygonF({{5, 12.5}, {10, 17.5}, {19, 7}}));
      break;
    case IconKind::close:
      painter.drawLine(QPointF(6, 6), QPointF(18, 18));
      painter.drawLine(QPointF(18, 6), QPointF(6, 18));
      break;
    case IconKind::document:
      painter.drawPolyline(QPolygonF({{14, 3}, {6, 3}, {5, 4}, {5, 20}, {6, 21}, {18, 21}, {19, 20}, {19, 8}, {14, 3}}));
      painter.drawPolyline(QPolygonF({{14, 3}, {14, 8}, {19, 8}}));
      painter.drawLine(QPointF(9, 13), QPointF(15, 13));
      painter.drawLine(QPointF(9, 17), QPointF(15, 17));
      break;
    case IconKind::lock:
      painter.drawRoundedRect(QRectF(5, 11, 14, 10), 2, 2);
      painter.drawArc(QRectF(8, 4, 8, 12), 0, 180 * 16);
      break;
    case IconKind::swap:
      painter.drawLine(QPointF(4, 8), QPointF(19, 8));
      painter.drawPolyline(QPolygonF({{15, 4}, {19, 8}, {15, 12}}));
      painter.drawLine(QPointF(20, 16), QPointF(5, 16));
      painter.drawPolyline(QPolygonF({{9, 12}, {5, 16}, {9, 20}}));
      break;
    case IconKind::cloudOff: {
      QPainterPath cloud;
      cloud.moveTo(7, 18);
      cloud.cubicTo(3.5, 18, 3, 12.5, 6.5, 12);
      cloud.cubicTo(7, 7, 14, 6, 16, 10);
      cloud.cubicTo(20.5, 10, 21.5, 17, 17.5, 18);
      cloud.closeSubpath();
      painter.drawPath(cloud);
      painter.drawLine(QPointF(4, 4), QPointF(20, 20));
      break;
    }
  }
  painter.restore();
}

QIcon appIcon(IconKind kind, const QColor& color, int size) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pm(size * scale, size * scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    paintAppIcon(p, kind, QRectF(0, 0, size * scale, size * scale), color);
    p.end();
    pm.setDevicePixelRatio(scale);
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace pellorin
