#include "kit/views/toggle_switch.h"

#include <QPainter>

#include "kit/theme/app_colors.h"

namespace pellorin {

ToggleSwitch::ToggleSwitch(Look look, QWidget* parent) : QAbstractButton(parent), look_(look) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  const bool on = isChecked();
  if (look_ == Look::slim) {
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(on ? AppColors::withOpacity(c.accent, 0.40) : AppColors::withOpacity(c.muted, 0.20));
    p.drawRoundedRect(QRectF(0, 3, 40, 16), 8, 8);
    p.setBrush(on ? c.accent : c.muted);
    p.drawEllipse(QRectF(on ? 19 : 1, 1, 20, 20));
  } else {
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(on ? Qt::NoPen : QPen(c.muted, 1.5));
    p.setBrush(on ? c.accent : AppColors::withOpacity(c.muted, 0.15));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const double d = track.height() - 8;
    const double x = on ? track.right() - 4 - d : track.left() + 4;
    p.setPen(Qt::NoPen);
    p.setBrush(on ? c.background : c.muted);
    p.drawEllipse(QRectF(x, track.top() + 4, d, d));
  }
  drawFocusRing(p, *this, c);
}

}  // namespace pellorin
