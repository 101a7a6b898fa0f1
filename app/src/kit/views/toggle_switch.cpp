/*
 * Paints the switch in the current theme's colours: a track, a thumb placed by the checked state,
 * and then the focus ring.
 */
#include "kit/views/toggle_switch.h"

#include <QPainter>

#include "kit/theme/app_colors.h"

namespace pellorin {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  const bool on = isChecked();
  p.setOpacity(isEnabled() ? 1.0 : 0.45);
  p.setPen(Qt::NoPen);
  p.setBrush(on ? AppColors::withOpacity(c.accent, 0.40) : AppColors::withOpacity(c.muted, 0.20));
  p.drawRoundedRect(QRectF(0, 3, 40, 16), 8, 8);
  p.setBrush(on ? c.accent : c.muted);
  // The thumb's x is 1 when off and 19 when on, so it spans 1..21 or 19..39 of the 40-wide widget.
  p.drawEllipse(QRectF(on ? 19 : 1, 1, 20, 20));
  p.setOpacity(1.0);
  drawFocusRing(p, *this, c);
}

}  // namespace pellorin
