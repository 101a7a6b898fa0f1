#include "kit/theme/app_colors.h"

#include <QPainter>
#include <QWidget>

#include "kit/theme/app_theme.h"

namespace pellorin {

const AppColors& AppColors::of(Brightness brightness) {
  static const AppColors dark{QColor::fromRgba(0xFF0D0F12), QColor::fromRgba(0xFF16191E), QColor::fromRgba(0xFF00E5A3),
                              QColor::fromRgba(0xFFF1F3F5), QColor::fromRgba(0xFF8A92A0), QColor::fromRgba(0xFF38EF7D),
                              QColor::fromRgba(0xFFFFAB00)};
  static const AppColors light{QColor::fromRgba(0xFFF8F9FA), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF00B37E),
                               QColor::fromRgba(0xFF1A1D20), QColor::fromRgba(0xFF6C757D), QColor::fromRgba(0xFF28A745),
                               QColor::fromRgba(0xFFD97706)};
  return brightness == Brightness::dark ? dark : light;
}

Brightness brightnessOf(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  if (window == nullptr) return Brightness::light;
  const QVariant v = window->property(AppTheme::kBrightnessProperty);
  return v.isValid() && v.toString() == QLatin1String("dark") ? Brightness::dark : Brightness::light;
}

const AppColors& appColors(const QWidget* widget) { return AppColors::of(brightnessOf(widget)); }

void drawFocusRing(QPainter& painter, const QWidget& control, const AppColors& colors) {
  if (!control.hasFocus()) return;
  painter.save();
  painter.setOpacity(1.0);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(AppColors::withOpacity(colors.text, 0.85), 1.5));
  const QRectF ring = QRectF(control.rect()).adjusted(0.75, 0.75, -0.75, -0.75);
  painter.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
  painter.restore();
}

}  // namespace pellorin
