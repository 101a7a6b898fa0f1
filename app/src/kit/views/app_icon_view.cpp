/*
 * Draws the application icon at a fixed square size. An SVG is rendered once into an image twice
 * that size, and a raster file is loaded as it is; paintEvent scales whichever one loaded into the
 * widget. When neither loads, paintEvent draws the paintShield outline in the theme accent
 * instead. windowIcon renders the same SVG into a QIcon at several sizes.
 */
#include "kit/views/app_icon_view.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

#include "kit/theme/app_colors.h"

namespace pellorin {

AppIconView::AppIconView(int size, int fallbackSize, QWidget* parent, QString iconResource)
    : QWidget(parent), size_(size), fallbackSize_(fallbackSize) {
  setFixedSize(size, size);
  // Rendered once at twice the size, so it stays sharp on scaled screens.
  if (iconResource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    QSvgRenderer svg(iconResource);
    if (svg.isValid()) {
      image_ = QImage(size * 2, size * 2, QImage::Format_ARGB32_Premultiplied);
      image_.fill(Qt::transparent);
      QPainter p(&image_);
      svg.render(&p);
      loaded_ = true;
    }
  } else {
    // loaded_ takes the result of QImage::load, so an unreadable path leaves it false and the
    // shield shows.
    loaded_ = image_.load(iconResource);
  }
}

QIcon AppIconView::windowIcon(const QString& iconResource) {
  QSvgRenderer svg(iconResource);
  if (!svg.isValid()) return {};
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    svg.render(&p);
    // The painter is ended before the pixmap is copied into the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void AppIconView::paintShield(QPainter& painter, const QRectF& box, const QColor& color) {
  const double w = box.width();
  const double h = box.height();
  const double x = box.left();
  const double y = box.top();
  QPainterPath shield;
  shield.moveTo(x + w * 0.5, y + h * 0.06);
  shield.lineTo(x + w * 0.86, y + h * 0.2);
  shield.lineTo(x + w * 0.86, y + h * 0.48);
  shield.cubicTo(x + w * 0.86, y + h * 0.72, x + w * 0.7, y + h * 0.87, x + w * 0.5, y + h * 0.95);
  shield.cubicTo(x + w * 0.3, y + h * 0.87, x + w * 0.14, y + h * 0.72, x + w * 0.14, y + h * 0.48);
  shield.lineTo(x + w * 0.14, y + h * 0.2);
  shield.closeSubpath();
  // The outline scales with the box: a box 48 wide gets a pen 3.84 wide, with round ends and
  // joins.
  QPen pen(color, w * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(shield);
}

void AppIconView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (loaded_) {
    p.drawImage(rect(), image_);
    return;
  }
  // Centred: a widget 64 across with fallbackSize 40 puts the box at (12, 12).
  const QRectF box((width() - fallbackSize_) / 2.0, (height() - fallbackSize_) / 2.0, fallbackSize_, fallbackSize_);
  paintShield(p, box, appColors(this).accent);
}

}  // namespace pellorin
