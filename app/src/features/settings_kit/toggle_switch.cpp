/*
 * Paints the on/off switch by hand: a pill-shaped track, a round knob and a focus ring, all in the
 * window's theme colours. The constructor fixes the widget at its 46×28 size hint, so paintEvent
 * can derive every shape from rect().
 */
#include "features/settings_kit/toggle_switch.h"

#include <QPainter>

#include "shell/theme/app_colors.h"

namespace pellorin {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // A fixed size keeps the track geometry below constant whatever the layout offers.
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  const AppColors& c = appColors(this);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // At 46×28 the track is 42×22 and r is 11. The knob is 16 across when on and 12 when off,
  // centred r in from the matching end, which is x = 33 or 13.
  const QRectF track = QRectF(rect()).adjusted(2, 3, -2, -3);
  const qreal r = track.height() / 2;
  const bool on = isChecked();
  // A disabled switch draws at 40% opacity, and the off track's fill is 12% of that again.
  const qreal dim = isEnabled() ? 1.0 : 0.4;
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(AppColors::withOpacity(c.accent, dim));
  } else {
    p.setPen(QPen(AppColors::withOpacity(c.muted, dim), 1.5));
    p.setBrush(AppColors::withOpacity(c.muted, 0.12 * dim));
  }
  p.drawRoundedRect(track, r, r);
  const qreal knob = on ? track.height() - 6 : track.height() - 10;
  const qreal cx = on ? track.right() - r : track.left() + r;
  p.setPen(Qt::NoPen);
  p.setBrush(on ? c.background : AppColors::withOpacity(c.muted, dim));
  p.drawEllipse(QPointF(cx, track.center().y()), knob / 2, knob / 2);
  if (hasFocus()) {
    p.setPen(QPen(AppColors::withOpacity(c.accent, 0.5), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), r + 1.5, r + 1.5);
  }
}

}  // namespace pellorin
