/*
 * Draws a ring that repaints every 16 ms while shown, moving a 100° arc 8° further on each tick
 * over a faint full circle.
 */
#include "kit/views/spinner.h"

#include <QPainter>

#include "kit/theme/app_colors.h"

namespace pellorin {

Spinner::Spinner(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("spinner"));
  setFixedSize(sizeHint());
}

void Spinner::showEvent(QShowEvent*) {
  // The timer starts on show and stops on hide; the check keeps a repeated show from starting a
  // second timer.
  if (!timer_) timer_ = startTimer(16);
}

void Spinner::hideEvent(QHideEvent*) {
  if (timer_) killTimer(timer_);
  timer_ = 0;
}

void Spinner::timerEvent(QTimerEvent*) {
  angle_ = (angle_ + 8) % 360;
  update();
}

void Spinner::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const AppColors& c = appColors(this);
  QPen track(AppColors::withOpacity(c.accent, 0.15), 4);
  p.setPen(track);
  const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
  p.drawEllipse(r);
  QPen arc(c.accent, 4, Qt::SolidLine, Qt::RoundCap);
  p.setPen(arc);
  // Qt counts angles in sixteenths of a degree, counter-clockwise, so a negative start moves the
  // arc clockwise; a full turn takes 45 ticks, about 0.72 s.
  p.drawArc(r, -angle_ * 16, 100 * 16);
}

}  // namespace pellorin
